#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class Canvas;
class HP;
class Slider;

// A health bar over a character or building, shown only during a fight and only while its
// health component is alive with a maximum above 0. A bar over a building (`_building`, may be
// absent) shows only while the building stands: an empty plot's health is full but there is
// nothing there to hurt. The canvas is switched on and off only when that changes. World
// canvases are drawn through the main camera, facing it, so the canvas needs no camera of its
// own.
class HpBar final : public Component {
public:
    void Describe(Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void View();
    void Hide();

    bool _shown = false;  // the canvas as this bar last left it
    Ref<Canvas> _canvas;
    Ref<HP> _hp;
    Ref<Slider> _slider;
    Ref<Building> _building;
};

}  // namespace th
