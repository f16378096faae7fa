#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Text;

// The small "+N" that rises where wood was credited and goes after its lifetime.
class AddResLog final : public Component {
public:
    // Called right after the label is placed, before its first frame.
    void SetResCount(int count);

    void Describe(Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<Text> _textField;
    float _speed = 0;
    float _lifeTime = 0;
};

}  // namespace th
