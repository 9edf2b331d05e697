/*
 * A tool button whose text names the model and effort in use and whose menu switches them. Two
 * paths keep it current: refresh() updates the button's text and enabled state on the
 * conversation's signals, and rebuild() refills the menu just before it opens. A choice goes
 * straight to the conversation, and the button's text follows from the signals, not from the
 * click. Texts too wide for the window are shortened once the menu is filled, since the widest one
 * sets the cut.
 */
#include "ModelMenu.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/MenuPlacement.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QActionGroup>
#include <QMenu>

namespace wenlo {

ModelMenu::ModelMenu(ConversationModel &conversation, QWidget *parent)
    : QToolButton(parent)
    , m_conversation(conversation)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("modelMenu"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setIcon(symbolIcon(QStringLiteral("cpu")));
    setFont(brandFont(TextStyle::body));
    m_menu->setObjectName(QStringLiteral("modelMenuPopup"));
    m_menu->setToolTipsVisible(true);
    setMenu(m_menu);
    keepMenuInWindow(m_menu, this);
    connect(m_menu, &QMenu::aboutToShow, this, &ModelMenu::rebuild);
    // The signals in the braces must share one pointer type, so one with other parameters needs a
    // connection of its own.
    for (auto signal : {&ConversationModel::modelChanged, &ConversationModel::runningModelChanged,
             &ConversationModel::modelsChanged, &ConversationModel::effortChanged, &ConversationModel::statusChanged})
        connect(&conversation, signal, this, &ModelMenu::refresh);
    refresh();
    rebuild();
}

// A running model wins over the chosen one, so the title tells what the current reply uses. With
// no effort in effect the name stands alone, without the dot.
QString ModelMenu::title() const
{
    QString title = m_conversation.modelName(m_conversation.runningModel().value_or(m_conversation.model()));
    if (const std::optional<ClaudeEffort> effort = m_conversation.effectiveEffort())
        title += QStringLiteral(" · ") + effort->label();
    return title;
}

void ModelMenu::refresh()
{
    setText(title());
    const bool enabled = m_conversation.canSend();
    setEnabled(enabled);
    setToolTip(enabled ? AppText::tr("Choose the model and effort Wenlo replies with")
                       : AppText::tr("Wenlo is still replying"));
}

void ModelMenu::rebuild()
{
    m_menu->clear();
    const QList<ClaudeModel> &models = m_conversation.models();
    auto *modelGroup = new QActionGroup(m_menu);
    const auto addModel = [this, modelGroup](QMenu *menu, const ClaudeModel &model) {
        QAction *action = menu->addAction(plainTitle(model.name));
        action->setObjectName(QStringLiteral("model:") + model.id);
        // Menu entries are one line here: the summary follows the name.
        if (!model.summary.isEmpty())
            action->setText(plainTitle(model.name + QStringLiteral(" — ") + model.summary));
        // Holds the full summary, as fitToWindow() may cut the entry's text.
        action->setToolTip(plainToolTip(model.summary));
        action->setCheckable(true);
        action->setChecked(model.id == m_conversation.model());
        modelGroup->addAction(action);
        // Copied because the model list may be replaced between the filling of the menu and the
        // click.
        const QString id = model.id;
        ConversationModel *conversation = &m_conversation;
        connect(action, &QAction::triggered, this, [conversation, id] { conversation->selectModel(id); });
    };
    m_menu->addSection(AppText::tr("Model"));
    bool hasFull = false;
    for (const ClaudeModel &model : models) {
        // Sorts by the id's prefix: "opus" would stay on the first level, "claude-x" goes under
        // "Other models". hasFull keeps that submenu from being added empty.
        if (model.id.startsWith(u"claude-"))
            hasFull = true;
        else
            addModel(m_menu, model);
    }
    if (hasFull) {
        QMenu *other = m_menu->addMenu(AppText::tr("Other models"));
        other->setObjectName(QStringLiteral("otherModels"));
        for (const ClaudeModel &model : models) {
            if (model.id.startsWith(u"claude-"))
                addModel(other, model);
        }
    }
    // The effort section is left out when no model is selected or the selected one has no levels.
    const std::optional<ClaudeModel> current = m_conversation.selectedModel();
    if (current && !current->effortLevels.isEmpty()) {
        m_menu->addSection(AppText::tr("Effort"));
        auto *effortGroup = new QActionGroup(m_menu);
        // Without an effective effort the medium level is ticked, provided the model offers it.
        const ClaudeEffort selected = m_conversation.effectiveEffort().value_or(ClaudeEffort::medium());
        for (const ClaudeEffort &effort : current->effortLevels) {
            const std::optional<QString> detail = effort.summary();
            QAction *action =
                m_menu->addAction(plainTitle(detail ? effort.label() + QStringLiteral(" — ") + *detail : effort.label()));
            action->setObjectName(QStringLiteral("effort:") + effort.id);
            action->setCheckable(true);
            action->setChecked(effort == selected);
            effortGroup->addAction(action);
            const QString id = effort.id;
            ConversationModel *conversation = &m_conversation;
            connect(action, &QAction::triggered, this, [conversation, id] { conversation->selectEffort(id); });
        }
    }
    fitToWindow(m_menu);
    if (QMenu *other = m_menu->findChild<QMenu *>(QStringLiteral("otherModels")))
        fitToWindow(other);
}

void ModelMenu::fitToWindow(QMenu *menu) const
{
    // A summary may be long: the widest entries are shortened (the whole
    // summary stays in the tooltip), so the menu is never wider than the
    // window it opens from.
    const int limit = window()->width() - 16;
    const int excess = menu->sizeHint().width() - limit;
    if (excess <= 0)
        return;
    const QFontMetrics metrics(menu->font());
    // Entries are names with each "&" doubled: measured and cut as shown,
    // then doubled again, so a cut never falls between the two.
    const auto shown = [](const QAction *action) {
        return QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    };
    int widest = 0;
    for (const QAction *action : menu->actions())
        widest = qMax(widest, metrics.horizontalAdvance(shown(action)));
    // What the menu has too much is taken off its longest text, as the space around the texts
    // stays the same. In a window 400 wide the limit is 384; a menu of 450 is 66 over, so with a
    // widest text of 420 the room is 354. The floor of 0 covers an excess larger than the text.
    const int room = qMax(widest - excess, 0);
    for (QAction *action : menu->actions()) {
        // Section titles count as separators and, like an entry that opens a submenu, keep their
        // full text.
        if (!action->isSeparator() && !action->menu() && metrics.horizontalAdvance(shown(action)) > room)
            action->setText(plainTitle(metrics.elidedText(shown(action), Qt::ElideRight, room)));
    }
}

} // namespace wenlo
