/*
 * Shows the log's notices for a limited time. Advance copies the list and restarts the countdown
 * when it has grown, and otherwise counts down to 0. Paint measures every wrapped line first,
 * because the backing rectangle needs the total height yet must be added before the text to lie
 * beneath it.
 */
#include "app/desktop/NoticeStrip.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/core/DebugLog.h"

namespace th {

void NoticeStrip::Advance(float seconds) {
    const std::vector<std::string>& notices = _log.Notices();
    // Only growth counts as news, and it brings the older lines back too.
    if (notices.size() > _lines.size()) {
        _lines.assign(notices.begin(), notices.end());
        _left = kShownSeconds;
        return;
    }
    _left = std::max(0.0f, _left - seconds);
}

void NoticeStrip::Paint(ImDrawList& list, ImFont& font, Vec2 screenSize) const {
    if (!IsShowing()) {
        return;
    }
    const float size = std::max(14.0f, std::min(screenSize.x, screenSize.y) / 32);
    const float margin = size * 0.6f;
    const float wrap = screenSize.x - 2 * margin;
    float y = margin;
    std::vector<float> tops;
    for (const std::string& line : _lines) {
        tops.push_back(y);
        y += font.CalcTextSizeA(size, FLT_MAX, wrap, line.c_str()).y + margin * 0.5f;
    }
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screenSize.x, y + margin * 0.5f), IM_COL32(28, 22, 12, 235));
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        list.AddText(&font, size, ImVec2(margin, tops[i]), IM_COL32(255, 214, 120, 255), _lines[i].c_str(),
                     nullptr, wrap);
    }
}

}  // namespace th
