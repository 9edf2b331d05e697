/*
 * Works out how the conversation screen divides its width between the conversation and the side
 * panel.
 */
#include "PanelLayout.h"

#include <algorithm>

namespace wenlo::PanelLayout {

double panelWidth(double totalWidth, double share)
{
    const double room = std::min(totalWidth - conversationMinWidth, panelMaxWidth);
    if (room >= panelMinWidth)
        return std::min(std::max(totalWidth * share, panelMinWidth), room);
    // At a width of 700 only 320 would remain beside the conversation, below the panel's minimum,
    // so it takes half, 350.
    const double half = totalWidth * 0.5;
    return half > 0 ? half : 0;
}

bool isWide(double width)
{
    return width >= 1140;
}

double draggedShare(double startShare, double dragDistance, double totalWidth)
{
    const double width = totalWidth < 1 ? 1 : totalWidth;
    return std::clamp(startShare - dragDistance / width, shareRangeLower, shareRangeUpper);
}

} // namespace wenlo::PanelLayout
