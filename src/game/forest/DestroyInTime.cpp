#include "game/forest/DestroyInTime.h"

#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"

namespace th {

void DestroyInTime::Describe(Fields& f) {
    f("lifeTime", lifeTime);
}

// Tested before counting: the object goes on the first frame that begins with more than
// `lifeTime` counted, so a lifetime of 0 still lets the object live through one frame.
void DestroyInTime::OnFrame() {
    if (_lifeTimer > lifeTime) {
        Destroy(Object());
    }
    _lifeTimer += Time().Delta();
}

}  // namespace th
