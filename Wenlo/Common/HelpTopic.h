#pragma once

// The help window's topics, one per assistant, stored under "helpTopic".

#include "WenloKit/Support/EnumNames.h"

#include <QSettings>
#include <QString>

#include <array>

namespace wenlo {

// In the order of the topic control and the Help menu.
enum class HelpTopic { claude, chatGPT, copilot, claudeCode };

constexpr auto enumTable(HelpTopic)
{
    using T = HelpTopic;
    return std::array {EnumName {T::claude, QStringView(u"claude")}, EnumName {T::chatGPT, QStringView(u"chatGPT")},
        EnumName {T::copilot, QStringView(u"copilot")}, EnumName {T::claudeCode, QStringView(u"claudeCode")}};
}

constexpr std::array<HelpTopic, 4> allHelpTopics {
    HelpTopic::claude, HelpTopic::chatGPT, HelpTopic::copilot, HelpTopic::claudeCode};

QString helpTopicKey();
// The assistant's name: a product name, the same in every language.
QString helpTopicTitle(HelpTopic topic);
// The stored topic; `claude` when none or an unknown text is stored.
HelpTopic storedHelpTopic(const QSettings &defaults);
void storeHelpTopic(QSettings &defaults, HelpTopic topic);

} // namespace wenlo
