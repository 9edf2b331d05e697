#pragma once

// The measures of the conversation screen: the list of conversations, the
// conversation, and the side panel beside it (in logical pixels).

namespace wenlo::PanelLayout {

inline constexpr double conversationMinWidth = 380;
inline constexpr double panelMinWidth = 340;
inline constexpr double panelMaxWidth = 680;
// Also the default of the settings key conversationPanelShareKey.
inline constexpr double defaultShare = 0.45;
inline constexpr double shareRangeLower = 0.3;
inline constexpr double shareRangeUpper = 0.6;
inline constexpr double listWidth = 280;
inline constexpr char conversationPanelShareKey[] = "conversationPanelShare";

// The side panel's width for the width of conversation and panel together.
double panelWidth(double totalWidth, double share);
// At least 1140.
bool isWide(double width);
// The share a drag of the panel's edge sets: the share at the start minus
// the drag distance over the width (1 when narrower than 1), clamped.
double draggedShare(double startShare, double dragDistance, double totalWidth);

} // namespace wenlo::PanelLayout
