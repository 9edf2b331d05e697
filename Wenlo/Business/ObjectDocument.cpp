/*
 * Draws a business object as one scrolling column, and draws the column again when the object, its
 * type, the right to separate records, the app's phase or the entry types change. rebuild does the
 * drawing: it saves what the user would lose, deletes the old sections, adds those that have
 * content and puts the scroll position back. The relation list is carried over instead of being
 * made again. The actions work from m_object and from m_about, which the last draw settled. A
 * change of conversation status takes a shorter path that just switches the draft action on or
 * off.
 */
#include "Business/ObjectDocument.h"

#include "Business/RecordCard.h"
#include "Business/RelationList.h"
#include "Business/ValuesView.h"
#include "Common/AppText.h"
#include "Common/BrandViews.h"
#include "Common/MenuPlacement.h"
#include "Common/PageScroll.h"
#include "Common/Symbols.h"
#include "Common/WorkspaceGuard.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Business/ObjectPrompt.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int columnWidth = 680;

// Plain format keeps an object's name or value from being read as rich text, so angle brackets and
// ampersands appear as they are. Without a style the font is left alone, and rebuild sets the
// title's itself.
QLabel *textLabel(const QString &text, QWidget *parent, std::optional<TextStyle> style = std::nullopt)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (style)
        label->setFont(brandFont(*style));
    return label;
}

} // namespace

ObjectDocument::ObjectDocument(Environment environment, const BusinessObject &object,
    const std::optional<BusinessType> &type, bool canSplit, QWidget *parent)
    : QScrollArea(parent)
    , m_env(environment)
    , m_object(object)
    , m_type(type)
    , m_canSplit(canSplit)
{
    setObjectName(QStringLiteral("objectDocument"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *canvas = new QWidget;
    auto *centred = new QHBoxLayout(canvas);
    centred->setContentsMargins(0, 0, 0, 0);
    m_page = new QWidget(canvas);
    m_page->setObjectName(QStringLiteral("objectPage"));
    // The margins are part of the page, so its limit is 680 + 96 = 776 pixels, which leaves 680
    // for the text.
    m_page->setMaximumWidth(columnWidth + 2 * 48);
    m_column = new QVBoxLayout(m_page);
    m_column->setContentsMargins(48, 40, 48, 40);
    m_column->setSpacing(32);
    // The page has the one stretch factor above zero, so it grows first. Past its maximum width
    // the spare room goes to the two sides and centres it.
    centred->addStretch(0);
    centred->addWidget(m_page, 1);
    centred->addStretch(0);
    setPageContent(*this, canvas);

    if (AppModel *app = m_env.app) {
        connect(app, &AppModel::phaseChanged, this, &ObjectDocument::rebuild);
        connect(app, &AppModel::typesChanged, this, &ObjectDocument::rebuild);
    }
    if (ConversationModel *conversation = m_env.conversation)
        connect(conversation, &ConversationModel::statusChanged, this, &ObjectDocument::updateDraftAction);
    rebuild();
}

void ObjectDocument::setObject(const BusinessObject &object, const std::optional<BusinessType> &type, bool canSplit)
{
    // An unchanged copy stops here, which spares the page a full redraw when a reload brings
    // nothing new.
    if (object == m_object && type == m_type && canSplit == m_canSplit)
        return;
    m_object = object;
    m_type = type;
    m_canSplit = canSplit;
    rebuild();
}

std::optional<EntityType> ObjectDocument::aboutType(const AppModel &app, const BusinessObject &object)
{
    // With no account there is no role to check, so that case ends like a viewer's. The object's
    // type key is then turned into an entry type key, which is looked up in the app, so the result
    // follows the entry types it holds now.
    const std::optional<Account> account = app.account();
    if (!account || account->role == Role::viewer || object.mergedInto)
        return std::nullopt;
    const std::optional<QString> key = ObjectKnowledge::entryTypeKey(object.typeKey);
    if (!key)
        return std::nullopt;
    return app.entityType(*key);
}

// The box adopts `content`, so deleting the box in rebuild deletes the whole section. Content that
// has to outlive the box must be moved out first, as rebuild does with the relation list.
QWidget *ObjectDocument::section(const QString &heading, QWidget *content)
{
    auto *box = new QWidget(m_page);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *title = new QLabel(heading, box);
    title->setObjectName(QStringLiteral("sectionHeading"));
    title->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    setForeground(title, Foreground::secondary);
    column->addWidget(title);
    content->setParent(box);
    column->addWidget(content);
    return box;
}

void ObjectDocument::rebuild()
{
    // Read first, since deleting the sections can shrink the page and move the scroll bar.
    const int scrolled = verticalScrollBar()->value();
    // The cards hold the unfolded state, so it is collected before they go. The id of a record
    // that leaves the object stays in the set if its card was unfolded, so the record is unfolded
    // again should it come back.
    for (RecordCard *card : recordCards())
        if (card->isExpanded())
            m_expanded.insert(card->record().id);
        else
            m_expanded.remove(card->record().id);
    // The relation list stays: it keeps its groups by id.
    RelationList *relations = m_relations;
    // Moved up to the page because its section box is deleted in the loop below and would take the
    // list along.
    if (relations)
        relations->setParent(m_page);
    // takeAt hands over the layout item but does not delete the widget in it, so both are deleted
    // here. The final stretch has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointed into the deleted sections. The menu may not be made again on this draw, and
    // updateDraftAction tests m_draftAction for null.
    m_relations = nullptr;
    m_addMenu = nullptr;
    m_draftAction = nullptr;

    const QString name = m_object.displayName();
    setWindowTitle(name);
    const QStringList systems = m_object.systems();
    QPointer<AppModel> app(m_env.app);
    // Settled once for this draw: it decides whether the add menu appears, and writeIt and
    // letWenloDraft use it afterwards.
    m_about = app ? aboutType(*app, m_object) : std::nullopt;

    // Header.
    auto *header = new QWidget(m_page);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    if (m_type) {
        auto *typeRow = new QHBoxLayout;
        typeRow->setSpacing(6);
        auto *symbol = new QLabel(header);
        setToneSymbol(symbol, m_type->symbol, 14);
        auto *typeName = textLabel(m_type->name, header, TextStyle::callout);
        typeName->setObjectName(QStringLiteral("objectType"));
        setForeground(typeName, Foreground::secondary);
        typeRow->addWidget(symbol);
        typeRow->addWidget(typeName, 1);
        headerColumn->addLayout(typeRow);
    }
    auto *title = textLabel(name, header);
    title->setObjectName(QStringLiteral("objectName"));
    title->setFont(displayFont(30));
    headerColumn->addWidget(title);
    if (!systems.isEmpty()) {
        auto *known = textLabel(AppText::tr("Known to %1").arg(format::list(systems, QLocale())), header,
            TextStyle::callout);
        known->setObjectName(QStringLiteral("objectSystems"));
        setForeground(known, Foreground::secondary);
        headerColumn->addWidget(known);
    }
    m_column->addWidget(header);

    // Merged notice.
    if (m_object.mergedInto) {
        auto *notice = new CardView(10, m_page);
        notice->setObjectName(QStringLiteral("mergedNotice"));
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(10, 10, 10, 10);
        row->addWidget(textLabel(AppText::tr("This was merged into another entry."), notice, TextStyle::callout), 1);
        auto *show = new QPushButton(AppText::tr("Show it"), notice);
        show->setObjectName(QStringLiteral("showMerged"));
        connect(show, &QPushButton::clicked, this, &ObjectDocument::showMerged);
        row->addWidget(show);
        m_column->addWidget(notice);
    }

    // Details.
    if (!m_object.values.isEmpty()) {
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("objectDetails"));
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(24);
        layout->setVerticalSpacing(12);
        const BusinessType *type = m_type ? &*m_type : nullptr;
        int row = 0;
        for (const QString &key : m_object.valueKeys(type)) {
            auto *label = textLabel(RecordCard::label(key, m_type), grid);
            label->setWordWrap(false);
            setForeground(label, Foreground::secondary);
            layout->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
            auto *cell = new QWidget(grid);
            auto *cellColumn = new QVBoxLayout(cell);
            cellColumn->setContentsMargins(0, 0, 0, 0);
            cellColumn->setSpacing(2);
            cellColumn->addWidget(new ValuesView(m_env.links, m_object.values.value(key), cell));
            // With one system the header line already names the source. From two systems on, a
            // value says where it came from if sourceSystem finds that out.
            if (systems.size() >= 2)
                if (const std::optional<QString> source = m_object.sourceSystem(key)) {
                    auto *from = textLabel(AppText::tr("From %1").arg(*source), cell, TextStyle::caption);
                    from->setObjectName(QStringLiteral("valueSource"));
                    setForeground(from, Foreground::tertiary);
                    cellColumn->addWidget(from);
                }
            layout->addWidget(cell, row, 1, Qt::AlignTop);
            ++row;
        }
        layout->setColumnStretch(1, 1);
        m_column->addWidget(section(AppText::tr("Details"), grid));
    }

    // Related.
    if (!m_object.relations.isEmpty()) {
        // Made inside the page, so its groups wait until they come near the view.
        if (relations)
            relations->setObject(m_object);
        else
            relations = new RelationList(m_env, m_object, 5, 3, m_page);
        // Kept or new, the list is moved by section from the page into its new box. When no
        // relations are left, the other branch deletes the kept list, or null if there was none.
        m_relations = relations;
        m_column->addWidget(section(AppText::tr("Related"), m_relations));
    } else {
        delete relations;
    }

    // What we know.
    if (!m_object.canon.isEmpty() || m_about) {
        // The section needs a linked entry or the right to add one. A viewer sees the links
        // without the menu, and no section when there are none. An empty canon in here therefore
        // means that m_about is set, so the text inviting the user to add something has the menu
        // beneath it.
        auto *known = new QWidget;
        known->setObjectName(QStringLiteral("objectKnowledge"));
        auto *column = new QVBoxLayout(known);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        if (m_object.canon.isEmpty()) {
            auto *nothing = textLabel(AppText::tr("Nothing yet beyond what your tools record. Add what your team "
                                                  "knows about it, like how you work together or anything agreed."),
                known);
            nothing->setObjectName(QStringLiteral("nothingYet"));
            setForeground(nothing, Foreground::secondary);
            column->addWidget(nothing);
        }
        for (const CanonLink &link : m_object.canon) {
            auto *row = new QHBoxLayout;
            row->setSpacing(6);
            const std::optional<EntityType> entryType = app ? app->entityType(link.typeKey) : std::nullopt;
            auto *symbol = new QLabel(known);
            symbol->setObjectName(QStringLiteral("canonSymbol"));
            const QString symbolName = entryType ? entryType->symbol : QStringLiteral("doc.text");
            symbol->setProperty("symbol", symbolName);
            setAccentSymbol(symbol, symbolName, 14);
            auto *button = new TextLinkButton(link.title, known);
            button->setObjectName(QStringLiteral("canonLink"));
            button->setFont(brandFont(TextStyle::body));
            // The link is copied into the handler, which then does not depend on the list being
            // walked here.
            connect(button, &QAbstractButton::clicked, this, [this, link] { openCanon(link); });
            row->addWidget(symbol);
            row->addWidget(button);
            row->addStretch(1);
            column->addLayout(row);
        }
        if (m_about) {
            m_addMenu = new QToolButton(known);
            m_addMenu->setObjectName(QStringLiteral("addWhatWeKnow"));
            m_addMenu->setText(AppText::tr("Add what we know"));
            m_addMenu->setIcon(symbolIcon(QStringLiteral("plus")));
            m_addMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            m_addMenu->setPopupMode(QToolButton::InstantPopup);
            m_addMenu->setToolTip(AppText::tr("Your team's knowledge about it, kept beside what the tools say. The "
                                              "tools' data stays as it is."));
            m_addMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // QToolButton::setMenu does not take ownership, so the button is made the menu's
            // parent and the menu goes with it on the next draw.
            auto *menu = new QMenu(m_addMenu);
            QAction *write = menu->addAction(symbolIcon(QStringLiteral("pencil")), AppText::tr("Write it"));
            write->setObjectName(QStringLiteral("writeIt"));
            onMenuAction(write, this, &ObjectDocument::writeIt);
            m_draftAction = menu->addAction(symbolIcon(QStringLiteral("sparkles")), AppText::tr("Let Wenlo draft it"));
            m_draftAction->setObjectName(QStringLiteral("letWenloDraft"));
            onMenuAction(m_draftAction, this, &ObjectDocument::letWenloDraft);
            m_addMenu->setMenu(menu);
            column->addWidget(m_addMenu, 0, Qt::AlignLeft);
            // The status signal reports later changes, so the new action needs its first state set
            // here.
            updateDraftAction();
        }
        m_column->addWidget(section(AppText::tr("What we know"), known));
    }

    // In your systems.
    if (!m_object.records.isEmpty()) {
        auto *cards = new QWidget;
        cards->setObjectName(QStringLiteral("objectRecords"));
        auto *column = new QVBoxLayout(cards);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        for (const BusinessRecord &record : m_object.records) {
            auto *card = new RecordCard(m_env.links, record, m_type, m_canSplit, cards);
            card->setExpanded(m_expanded.contains(record.id));
            // The record is captured by value, so the signal carries the one this card was drawn
            // for.
            connect(card, &RecordCard::splitRequested, this, [this, record] { Q_EMIT splitRequested(record); });
            column->addWidget(card);
        }
        m_column->addWidget(section(AppText::tr("In your systems"), cards));
    }
    m_column->addStretch(1);

    // Laid out before the old position is put back.
    m_page->adjustSize();
    widget()->adjustSize();
    // The scroll bar clamps to its range: with an old offset of 900 and a new maximum of 600, the
    // page ends up at 600.
    verticalScrollBar()->setValue(scrolled);
}

QList<RecordCard *> ObjectDocument::recordCards() const
{
    return m_page->findChildren<RecordCard *>();
}

void ObjectDocument::updateDraftAction()
{
    if (m_draftAction)
        m_draftAction->setEnabled(!m_env.conversation || m_env.conversation->canSend());
}

void ObjectDocument::showMerged()
{
    // The target is opened under this object's own type key, since mergedInto gives just an id.
    if (m_env.app && m_object.mergedInto)
        m_env.app->openObject(*m_object.mergedInto, m_object.typeKey);
}

void ObjectDocument::openCanon(const CanonLink &link)
{
    if (!m_env.app)
        return;
    m_env.app->setSelection(SidebarItem::type(link.typeKey));
    m_env.app->setSelectedEntityID(link.id);
}

void ObjectDocument::writeIt()
{
    if (m_env.app && m_about)
        m_env.app->setEditorRequest(EditorRequest::about(m_about->key, m_object.displayName(), m_object.id));
}

void ObjectDocument::letWenloDraft()
{
    if (!m_about || !m_env.claude || !m_env.conversation || !m_env.conversation->canSend())
        return;
    // The handler may run later, once consent is given. It therefore holds guarded pointers and
    // copies of the object and entry type, and nothing of this document, which may have been
    // redrawn or be gone by then.
    QPointer<AppModel> app(m_env.app);
    QPointer<ConversationModel> conversation(m_env.conversation);
    const BusinessObject object = m_object;
    const EntityType entryType = *m_about;
    // The object belongs to the workspace it was read from: a consent that
    // comes after a switch drafts nothing.
    m_env.claude->ensureAllowed(inThisWorkspace(m_env.app, [app, conversation, object, entryType] {
        if (!conversation)
            return;
        // A conversation that already has items is left for a new one, so the draft does not
        // continue another exchange; an empty one is used as it is.
        if (!conversation->items().isEmpty())
            conversation->startNew(false);
        const QString name = object.displayName();
        conversation->send(ObjectKnowledge::prompt(name, object, entryType), ObjectKnowledge::message(name));
        if (app)
            app->setSelection(SidebarItem::conversation());
    }));
}

} // namespace wenlo
