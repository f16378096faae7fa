/*
 * Binds six interface component classes to the type names under which the registry knows them.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {

// Scene data names components by these strings ("type": "Canvas"), so changing one breaks the
// scenes that use it.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Button>("Button");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Joystick>("Joystick");
    registry.Register<Slider>("Slider");
    registry.Register<Text>("Text");
}

}  // namespace th
