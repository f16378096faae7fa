#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Text;

// The overlay's wood count, rewritten every frame.
class WoodCounter final : public Component {
public:
    void Describe(Fields& f) override;
    // Listed so the state dump can read the label as shown.
    void OnCreate() override;
    void OnRemove() override;
    void OnFrame() override;

    const Ref<Text>& Label() const { return textField; }

private:
    Ref<Text> textField;
};

}  // namespace th
