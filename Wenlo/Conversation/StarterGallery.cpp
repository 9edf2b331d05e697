/*
 * Fills a centred, scrolling page with suggested prompts as buttons and sends one when it is
 * clicked. The page is laid out once; afterwards only the buttons in m_group are replaced. A
 * change in the app leads to refresh(), which condenses the app's state into a context, has
 * Starters pick from it with the stored seed, and rebuilds the buttons if the pick differs. The
 * seed stays the same until the user asks for other ideas. Widths are fitted after each rebuild
 * and each resize of the group.
 */
#include "StarterGallery.h"

#include "Entries/FieldValueView.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/CenteredColumn.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QLabel>
#include <QEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A centred, wrapped line at most `width` wide. A layout asks for its height
// at the layout's own width; the answer is the height at the width the line
// really gets, so it is never cut short.
class ExplanationLine final : public QLabel
{
public:
    ExplanationLine(const QString &text, int width, QWidget *parent)
        : QLabel(text, parent)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignHCenter);
        setMaximumWidth(width);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // This policy replaces the label's own, so the flag must be set again here for layouts to
        // ask for a height by width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // With a maximum of 420, a layout asking for 712 gets the height at 420, and one asking for
    // 300 gets the height at 300.
    int heightForWidth(int width) const override { return QLabel::heightForWidth(qMin(width, maximumWidth())); }
    QSize sizeHint() const override { return {maximumWidth(), heightForWidth(maximumWidth())}; }
};

} // namespace

StarterGallery::StarterGallery(AppModel &app, ConversationModel &conversation, std::uint64_t seed, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_conversation(conversation)
    , m_seed(seed)
    , m_group(new QWidget)
    , m_flow(new FlowLayout(8, Qt::AlignHCenter, m_group))
{
    setObjectName(QStringLiteral("starterGallery"));
    // Centred in the space it has; in a window too short for it, it scrolls.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("starterScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content grows to fill the viewport, which gives the stretches at its top and bottom the
    // room to centre the column.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    content->setSizePolicy(policy);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(22);
    column->addStretch(1);
    column->addWidget(new WenloMark(48, content), 0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = new QLabel(AppText::tr("Talk to Wenlo"), content);
    title->setObjectName(QStringLiteral("galleryTitle"));
    title->setFont(displayFont(24));
    title->setAlignment(Qt::AlignHCenter);
    texts->addWidget(title);
    auto *line = new ExplanationLine(AppText::tr("Ask anything about your company, tell Wenlo something new, or drop in "
                                                 "documents. Answers link to their sources; new knowledge becomes drafts "
                                                 "for you to review."),
        420, content);
    line->setObjectName(QStringLiteral("galleryLine"));
    setForeground(line, Foreground::secondary);
    texts->addWidget(line, 0, Qt::AlignHCenter);
    column->addLayout(texts);

    auto *choices = new QVBoxLayout;
    choices->setSpacing(12);
    m_group->setObjectName(QStringLiteral("starters"));
    // The room for the buttons is known only once the group is laid out, so its resizes are
    // watched in eventFilter().
    m_group->installEventFilter(this);
    choices->addWidget(new CenteredColumn(m_group, 760, content));
    m_other = new QPushButton(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath")), AppText::tr("Other ideas"), content);
    m_other->setObjectName(QStringLiteral("otherIdeas"));
    m_other->setFlat(true);
    m_other->setCursor(Qt::PointingHandCursor);
    m_other->setFont(brandFont(TextStyle::callout));
    setAccentForeground(m_other);
    choices->addWidget(m_other, 0, Qt::AlignHCenter);
    column->addLayout(choices);
    column->addStretch(1);
    scroll->setWidget(content);
    // Taking a widget turns its background on; the gallery lies on its pane's.
    content->setAutoFillBackground(false);

    connect(m_other, &QPushButton::clicked, this, &StarterGallery::drawAgain);
    for (auto signal : {&AppModel::connectionsChanged, &AppModel::businessTypesChanged, &AppModel::coverageChanged,
             &AppModel::openQuestionsChanged, &AppModel::phaseChanged})
        connect(&app, signal, this, &StarterGallery::refresh);
    // The status decides only whether a starter can be sent, not which ones are picked, so no new
    // pick is made.
    connect(&conversation, &ConversationModel::statusChanged, this, &StarterGallery::updateEnabled);
    refresh();
}

Starters::Context StarterGallery::context(const AppModel &app)
{
    Starters::Context context;
    for (const Connection &connection : app.connections()) {
        // A connection in error doesn't count as a source, even while signed in.
        if (connection.isSignedIn && connection.status != Connection::Status::error)
            context.sources.insert(connection.kind);
    }
    // Where a key occurs twice the first value wins.
    for (const BusinessType &type : app.businessTypes()) {
        if (!context.objects.contains(type.key))
            context.objects.insert(type.key, type.objects);
    }
    for (const TypeCoverage &coverage : app.coverage()) {
        if (!context.entries.contains(coverage.typeKey))
            context.entries.insert(coverage.typeKey, coverage.entries);
    }
    context.openQuestions = app.openQuestions().size();
    const std::optional<Account> account = app.account();
    // Without an account the context says that editing is not possible.
    context.canEdit = account && account->role != Role::viewer;
    return context;
}

QList<QPushButton *> StarterGallery::starterButtons() const
{
    return m_group->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void StarterGallery::drawAgain()
{
    m_seed = QRandomGenerator::system()->generate64();
    refresh();
}

void StarterGallery::refresh()
{
    const QList<Starters::Starter> starters = Starters::pick(context(m_app), 4, m_seed);
    // An equal pick leaves the buttons in place, so focus or a press under way survives unrelated
    // app changes. The second test makes sure a gallery without buttons is not skipped.
    if (starters == m_starters && !starterButtons().isEmpty())
        return;
    m_starters = starters;
    m_flow->clear();
    for (const Starters::Starter &starter : m_starters) {
        auto *button = new QPushButton(symbolIcon(starter.symbol), starter.title, m_group);
        button->setObjectName(QStringLiteral("starterButton"));
        button->setFont(brandFont(TextStyle::body));
        button->setMinimumHeight(32);
        // Keeps the whole title, since the button's text may be cut; fitStarters() reads it back.
        button->setProperty("title", starter.title);
        // Copied for the click, which comes after the loop and must not depend on m_starters,
        // replaced by the next pick.
        const QString prompt = starter.prompt;
        const QString title = starter.title;
        ConversationModel *conversation = &m_conversation;
        connect(button, &QPushButton::clicked, this, [conversation, prompt, title] {
            // The transcript shows the title; the assistant gets the prompt.
            conversation->send(prompt, title, QStringList());
        });
        m_flow->addWidget(button);
    }
    // New buttons need not change the group's size and so may bring no resize event; they are
    // fitted here as well.
    fitStarters();
    updateEnabled();
}

bool StarterGallery::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_group && event->type() == QEvent::Resize)
        fitStarters();
    return QWidget::eventFilter(watched, event);
}

// Starts from the whole title each time, so one cut in a narrow row comes back when the row
// widens. Before the first layout the width may be 0; then no limit applies and nothing is cut.
void StarterGallery::fitStarters()
{
    // A starter longer than the row is as wide as the row, never past it.
    const int room = m_group->contentsRect().width();
    for (QPushButton *button : starterButtons()) {
        button->setMaximumWidth(room > 0 ? room : QWIDGETSIZE_MAX);
        // Its title then ends in an ellipsis rather than being cut at both
        // ends; the tooltip holds the whole.
        const QString title = button->property("title").toString();
        // Restored before measuring, or sizeHint() would describe the text as it was last cut.
        button->setText(title);
        // The hint covers the icon and padding besides the title. With a room of 300, a hint of
        // 340 and a title 290 wide, the button is 40 over and the title is cut to 250, which
        // leaves the other 50 untouched.
        const int over = button->sizeHint().width() - room;
        const QFontMetrics metrics = button->fontMetrics();
        const QString shown = room > 0 && over > 0
            ? metrics.elidedText(title, Qt::ElideRight, metrics.horizontalAdvance(title) - over)
            : title;
        button->setText(shown);
        button->setToolTip(shown == title ? QString() : title);
    }
}

// Disabling the group disables its buttons with it; m_other lies outside the group and stays
// usable.
void StarterGallery::updateEnabled()
{
    m_group->setEnabled(m_conversation.canSend());
}

} // namespace wenlo
