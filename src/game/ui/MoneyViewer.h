#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Text;

// A gold label, rewritten every frame: the stored total (`isTotal`) or the gold earned, less
// the gold spent, since the scene was loaded.
class MoneyViewer final : public Component {
public:
    void Describe(Fields& f) override;
    // Listed so the state dump can read the label as shown.
    void OnCreate() override;
    void OnRemove() override;
    void OnFrame() override;

    const Ref<Text>& Label() const { return textField; }

private:
    bool isTotal = false;
    Ref<Text> textField;
};

}  // namespace th
