/*
 * Draws the clickable cards and source chips of a conversation and keeps them in step with the
 * models. Each widget holds an id, a text or a list of citations, and looks up the current data
 * whenever a model signal arrives. Clicks write back to the app model, as a selection or an opened
 * entry, or go to the context's openDraft callback. Selection affects painting only, so it
 * triggers a repaint, while data changes go through refresh(). Drafts and cited entries are loaded
 * in tasks, which the owning widget cancels when it is destroyed.
 */
#include "Cards.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "Entries/FieldValueView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Names and texts from drafts and questions may contain markup characters; the plain format shows
// them literally instead of letting QLabel detect rich text.
QLabel *plainLabel(const QString &name, QWidget *parent, bool wrap = true)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// The first `lines` lines that `text` takes at `width`, the last one cut.
QString clampLines(const QString &text, const QFont &font, int width, int lines)
{
    // Words are added greedily while they fit. With `lines` at 2, the first word that overflows
    // line one closes it, and all the remaining words are joined into line two, which is then
    // elided to `width`. A single word wider than `width` still gets a line of its own, so the
    // loop always moves on. Empty text gives an empty string.
    const QFontMetrics metrics(font);
    const QStringList words = text.simplified().split(u' ');
    QStringList out;
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString candidate = line.isEmpty() ? words[i] : line + u' ' + words[i];
        if (metrics.horizontalAdvance(candidate) <= width || line.isEmpty()) {
            line = candidate;
            continue;
        }
        out.append(line);
        line = words[i];
        if (out.size() == lines - 1) {
            line = words.mid(i).join(u' ');
            break;
        }
    }
    out.append(metrics.elidedText(line, Qt::ElideRight, width));
    return out.join(u'\n');
}

} // namespace

CardButton::CardButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

// The card's size comes from the layout a subclass installs; the fixed sizes apply only until
// there is one.
QSize CardButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(200, 40);
}

QSize CardButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(100, 40);
}

// Wrapped labels need more height in a narrow card, so the layout is asked for its height at this
// width. totalHeightForWidth includes the margins, which heightForWidth would leave out.
int CardButton::heightForWidth(int width) const
{
    return layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

// Paints the background only; the child labels draw themselves on top. DraftCard and QuestionCard
// supply their own shape through paintCardShape.
void CardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardShape(painter, QRectF(rect()));
}

void CardButton::paintCardShape(QPainter &painter, const QRectF &rect)
{
    paintCard(painter, rect, 10, palette());
}

StatusBadge::StatusBadge(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("statusBadge"));
    setFont(brandFont(TextStyle::caption, QFont::Medium));
    setContentsMargins(7, 2, 7, 2);
    setStatus(DraftStatus::pending);
}

void StatusBadge::setStatus(DraftStatus status)
{
    // Must be stored before tint() is called below, since tint() picks its colour from m_status.
    m_status = status;
    switch (status) {
    case DraftStatus::pending:
        setText(AppText::tr("To review"));
        break;
    case DraftStatus::accepted:
        setText(AppText::tr("Accepted"));
        break;
    case DraftStatus::dismissed:
        setText(AppText::tr("Dismissed"));
        break;
    case DraftStatus::superseded:
        setText(AppText::tr("Replaced"));
        break;
    }
    QPalette p = palette();
    p.setColor(QPalette::WindowText, tint());
    setPalette(p);
    update();
}

QColor StatusBadge::tint() const
{
    switch (m_status) {
    case DraftStatus::pending:
        return systemOrange();
    case DraftStatus::accepted:
        return systemGreen();
    default:
        // The parent's palette is preferred because setStatus overwrites WindowText in the badge's
        // own palette, so reading that one could return the tint of an earlier status.
        return foreground(Foreground::secondary, parentWidget() ? parentWidget()->palette() : palette());
    }
}

void StatusBadge::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel::paintEvent opens its own; two painters
        // must not be active on one widget at once.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = tint();
        fill.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A radius of half the height makes the ends full half circles: a badge 20 high gets a
        // radius of 10.
        const QRectF r = QRectF(rect());
        painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    QLabel::paintEvent(event);
}

DraftCard::DraftCard(ConversationContext context, QUuid id, QWidget *parent)
    : CardButton(parent)
    , m_context(std::move(context))
    , m_id(id)
    , m_icon(new QLabel(this))
    , m_kind(plainLabel(QStringLiteral("draftKind"), this, false))
    , m_badge(new StatusBadge(this))
    , m_title(plainLabel(QStringLiteral("draftTitle"), this))
    , m_note(plainLabel(QStringLiteral("draftNote"), this))
{
    setObjectName(QStringLiteral("draftCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    m_icon->setFixedWidth(24);
    m_icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_kind->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
    setForeground(m_kind, Foreground::secondary);
    header->addWidget(m_kind);
    header->addStretch(1);
    header->addWidget(m_badge);
    column->addLayout(header);
    m_title->setFont(brandFont(TextStyle::body, QFont::Medium));
    column->addWidget(m_title);
    m_note->setFont(brandFont(TextStyle::callout));
    setForeground(m_note, Foreground::secondary);
    column->addWidget(m_note);
    row->addLayout(column, 1);

    connect(this, &QAbstractButton::clicked, this, &DraftCard::open);
    ConversationModel *conversation = m_context.conversation;
    AppModel *app = m_context.app;
    connect(conversation, &ConversationModel::draftsChanged, this, &DraftCard::refresh);
    connect(conversation, &ConversationModel::failedDraftsChanged, this, &DraftCard::refresh);
    // Selecting changes only the border drawn by paintCardShape, so a repaint is enough.
    // qOverload<>() picks the update() without arguments from its overloads.
    connect(app, &AppModel::selectedDraftIDChanged, this, qOverload<>(&QWidget::update));
    connect(app, &AppModel::typesChanged, this, &DraftCard::refresh);
    // A new drafts revision only says that something changed, so the card asks the conversation
    // for its draft again instead of redrawing what it already holds.
    connect(app, &AppModel::draftsRevisionChanged, this, &DraftCard::refreshIfPending);
    refresh();
}

DraftCard::~DraftCard()
{
    // Refreshes still running are of no use once the card is gone.
    for (const TaskHandle &task : std::as_const(m_refreshes))
        task.cancel();
}

// Returns a copy, looked up afresh at each call, or none while the draft is not in the
// conversation's map, whether it is still loading or failed to load.
std::optional<Draft> DraftCard::draft() const
{
    const auto &drafts = m_context.conversation->drafts();
    const auto found = drafts.constFind(m_id);
    return found == drafts.cend() ? std::nullopt : std::optional<Draft>(*found);
}

bool DraftCard::isSuperseded() const
{
    const std::optional<Draft> d = draft();
    return d && d->status == DraftStatus::superseded;
}

bool DraftCard::isSelected() const
{
    return m_context.app->selectedDraftID() == m_id;
}

QString DraftCard::kindLabel() const
{
    const std::optional<Draft> d = draft();
    if (!d)
        return AppText::tr("Draft");
    const std::optional<EntityType> type = m_context.app->entityType(d->typeKey);
    // A type the app doesn't know falls back to its key: a new draft with the unknown key "Goal"
    // reads "New goal".
    const QString typeName = (type ? type->name : d->typeKey).toLower();
    return d->isNew() ? AppText::tr("New %1").arg(typeName) : AppText::tr("Changes to a %1").arg(typeName);
}

QString DraftCard::iconSymbol() const
{
    return m_symbol;
}

void DraftCard::refresh()
{
    const std::optional<Draft> d = draft();
    // Kept so that refreshIfPending can judge the status last shown.
    m_shown = d;
    // A draft that could not be loaded says so, as its review does, in the
    // red of the transcript's other failures; its status is unknown.
    const bool failed = !d && m_context.conversation->failedDrafts().contains(m_id);
    // A failure counts only when there is no draft to show, so a draft already held stays visible
    // even if its id is among the failed ones. The icon, badge, title and colour below all follow
    // that order: draft, failure, loading.
    const std::optional<EntityType> type = d ? m_context.app->entityType(d->typeKey) : std::nullopt;
    m_symbol = failed ? QStringLiteral("exclamationmark.triangle.fill")
        : type        ? type->symbol
                      : QStringLiteral("doc.badge.plus");
    m_icon->setPixmap(symbolIcon(m_symbol, failed ? systemRed() : palette().color(QPalette::Link)).pixmap(20, 20));
    m_kind->setText(kindLabel());
    // Pending stands in while the draft loads. After a failure the status is unknown, so the badge
    // is hidden.
    m_badge->setStatus(d ? d->status : DraftStatus::pending);
    m_badge->setVisible(!failed);
    m_title->setText(d ? d->title : failed ? AppText::tr("Couldn't load draft") : AppText::tr("Loading…"));
    // Inside the card's button the label draws with the button's text role.
    QPalette title;
    if (failed)
        title.setColor(m_title->foregroundRole(), systemRed());
    // Assigned even without a failure: the empty palette then clears the red left by an earlier
    // one.
    m_title->setPalette(title);
    const bool superseded = isSuperseded();
    // The replacement notice takes precedence over the draft's own rationale.
    if (superseded) {
        m_note->setText(AppText::tr("Replaced by a newer draft, which includes these changes."));
        m_note->setVisible(true);
    } else if (d && !d->rationale.isEmpty()) {
        // The rationale is cut to two lines at the card's width less 80, but no narrower than 200:
        // a card 400 wide gives 320, one 150 wide gives 200. The floor matters for the refresh in
        // the constructor, before the card has been laid out.
        m_note->setText(clampLines(d->rationale, m_note->font(), qMax(200, width() - 80), 2));
        m_note->setVisible(true);
    } else {
        m_note->clear();
        m_note->setVisible(false);
    }
    // The effect is touched only when the state flips, so repeated refreshes don't rebuild it.
    // Passing null removes the effect and deletes it.
    if (superseded != (graphicsEffect() != nullptr)) {
        if (superseded) {
            auto *dim = new QGraphicsOpacityEffect(this);
            dim->setOpacity(0.55);
            setGraphicsEffect(dim);
        } else {
            setGraphicsEffect(nullptr);
        }
    }
    setToolTip(superseded ? AppText::tr("Open the newer draft") : AppText::tr("Review this draft"));
    update();
}

void DraftCard::open()
{
    // Cleared first so that a question and a draft are not selected together; QuestionCard::select
    // does the reverse.
    m_context.app->setSelectedQuestionID(std::nullopt);
    // A replaced draft leads to the newer one, as the tooltip promises. The callback, where the
    // context has one, takes the place of the selection in the app model.
    const QUuid target = m_context.conversation->currentDraftID(m_id);
    if (m_context.openDraft) {
        m_context.openDraft(target);
        return;
    }
    m_context.app->setSelectedDraftID(target);
}

void DraftCard::refreshIfPending()
{
    // Accepted, dismissed and replaced drafts are not fetched again, nor is one that has not been
    // shown yet.
    if (!m_shown || m_shown->status != DraftStatus::pending)
        return;
    // The task works from this guarded pointer and a copied id, not from the card, which may be
    // destroyed while it waits.
    const QPointer<ConversationModel> conversation(m_context.conversation);
    const QUuid id = m_id;
    m_refreshes.append(TaskHandle::start([conversation, id](std::stop_token) -> QCoro::Task<> {
        if (conversation)
            co_await conversation->refreshDraft(id);
    }));
    // Keep only the handles still running.
    m_refreshes.erase(std::remove_if(m_refreshes.begin(), m_refreshes.end(),
                          [](const TaskHandle &task) { return task.isFinished(); }),
        m_refreshes.end());
}

void DraftCard::paintCardShape(QPainter &painter, const QRectF &rect)
{
    const bool selected = isSelected();
    const qreal line = selected ? 2 : 1;
    // A pen is centred on its path, so the outline is inset by half its width to stay inside the
    // card: by 1 when selected, by 0.5 otherwise.
    const QRectF inner = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setBrush(palette().color(QPalette::Window));
    painter.setPen(QPen(selected ? brandColor(BrandColor::accent, this) : palette().color(QPalette::Mid), line));
    painter.drawRoundedRect(inner, 12, 12);
}

QuestionCard::QuestionCard(ConversationContext context, QString text, QWidget *parent)
    : CardButton(parent)
    , m_context(std::move(context))
    , m_text(std::move(text))
    , m_icon(new QLabel(this))
    , m_state(plainLabel(QStringLiteral("questionState"), this, false))
{
    setObjectName(QStringLiteral("questionCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(AppText::tr("Open question"), this);
    title->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
    setForeground(title, Foreground::secondary);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_state);
    column->addLayout(header);
    auto *question = plainLabel(QStringLiteral("questionText"), this);
    question->setText(m_text);
    column->addWidget(question);
    row->addLayout(column, 1);

    connect(this, &QAbstractButton::clicked, this, &QuestionCard::select);
    connect(m_context.app, &AppModel::openQuestionsChanged, this, &QuestionCard::refresh);
    connect(m_context.app, &AppModel::selectedQuestionIDChanged, this, qOverload<>(&QWidget::update));
    refresh();
}

std::optional<OpenQuestion> QuestionCard::openQuestion() const
{
    // The card knows only the question's text, so it is matched by exact wording and the first
    // match wins. No match means the question is no longer open.
    for (const OpenQuestion &question : m_context.app->openQuestions()) {
        if (question.question == m_text)
            return question;
    }
    return std::nullopt;
}

bool QuestionCard::isSelected() const
{
    const std::optional<OpenQuestion> question = openQuestion();
    return question && m_context.app->selectedQuestionID() == question->id;
}

void QuestionCard::refresh()
{
    const bool open = isOpen();
    if (open) {
        m_state->setText(AppText::tr("Answer"));
        m_state->setFont(brandFont(TextStyle::caption, QFont::Medium));
        setAccentForeground(m_state);
        m_icon->setPixmap(symbolIcon(QStringLiteral("questionmark.circle"), systemOrange()).pixmap(18, 18));
    } else {
        m_state->setText(AppText::tr("Answered"));
        m_state->setFont(brandFont(TextStyle::caption));
        setForeground(m_state, Foreground::secondary);
        m_icon->setPixmap(symbolIcon(QStringLiteral("checkmark.circle"),
            foreground(Foreground::secondary, palette())).pixmap(18, 18));
    }
    // Disabling the button also stops clicks on an answered question.
    setEnabled(open);
    setToolTip(open ? AppText::tr("Answer this question") : AppText::tr("This question has been answered or dismissed"));
    update();
}

void QuestionCard::select()
{
    // Looked up again at the click, because the id to select is known only from the current list.
    const std::optional<OpenQuestion> question = openQuestion();
    if (!question)
        return;
    m_context.app->setSelectedDraftID(std::nullopt);
    m_context.app->setSelectedQuestionID(question->id);
}

void QuestionCard::paintCardShape(QPainter &painter, const QRectF &rect)
{
    paintCard(painter, rect, 10, palette());
    if (isSelected()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(brandColor(BrandColor::accent, this), 2));
        // The accent ring is drawn over the finished card. Its 2 wide pen is inset by 1 so the
        // outer edge isn't clipped.
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 10, 10);
    }
}

SourceChips::SourceChips(ConversationContext context, QList<Citation> citations, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_citations(std::move(citations))
{
    setObjectName(QStringLiteral("sourceChips"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionLabel(AppText::tr("References"), this));
    auto *group = new QWidget(this);
    group->setAccessibleName(AppText::tr("Sources"));
    auto *flow = new FlowLayout(6, Qt::AlignLeft, group);
    for (const Citation &citation : std::as_const(m_citations)) {
        auto *chip = new QPushButton(group);
        chip->setObjectName(QStringLiteral("sourceChip"));
        chip->setIcon(symbolIcon(QStringLiteral("doc.text")));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(brandFont(TextStyle::callout));
        // Copied by value because `citation` refers to a list element and the click comes much
        // later.
        const QUuid id = citation.id;
        AppModel *app = m_context.app;
        connect(chip, &QPushButton::clicked, this, [app, id] { app->openEntryLink(id); });
        flow->addWidget(chip);
        // Chips are added in citation order, and refresh() relies on that to pair m_chips[i] with
        // m_citations[i].
        m_chips.append(chip);
    }
    column->addWidget(group);
    connect(m_context.app, &AppModel::latestChanged, this, &SourceChips::refresh);
    // Shows the titles at hand at once; the entries not yet known are loaded afterwards.
    refresh();
    loadMissingEntries();
}

SourceChips::~SourceChips()
{
    if (m_loading)
        m_loading->cancel();
}

QString SourceChips::chipTitle(const Citation &citation) const
{
    const auto &latest = m_context.app->latest();
    const auto found = latest.constFind(citation.id);
    // The entry's current title wins over the one stored in the citation, so a renamed entry shows
    // its new name once loaded.
    return found != latest.cend() ? found->title : citation.title;
}

void SourceChips::refresh()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const QString title = chipTitle(m_citations[i]);
        // One line: a long title is cut, never wrapped.
        m_chips[i]->setText(plainTitle(m_chips[i]->fontMetrics().elidedText(title, Qt::ElideRight, 320)));
        // The tooltip carries the full title, which the chip may have cut at 320 pixels.
        m_chips[i]->setToolTip(plainToolTip(AppText::tr("Open %1").arg(title)));
    }
}

void SourceChips::loadMissingEntries()
{
    // At most one load is kept per widget; starting again cancels the one before.
    if (m_loading)
        m_loading->cancel();
    const QPointer<AppModel> app(m_context.app);
    QList<QUuid> ids;
    for (const Citation &citation : std::as_const(m_citations))
        ids.append(citation.id);
    m_loading = TaskHandle::start([app, ids](std::stop_token stop) -> QCoro::Task<> {
        for (const QUuid &id : ids) {
            // Checked before each entry, since the wait for the previous one may have outlasted
            // the widget or the model.
            if (stop.stop_requested() || !app)
                co_return;
            // Entries already held are not fetched again. This is tested inside the loop, so one
            // that arrived during an earlier wait is skipped too.
            if (app->latest().contains(id))
                continue;
            try {
                // Entries load one after another, and a failure is caught per entry so that the
                // rest still get their turn.
                co_await app->loadEntity(id);
            } catch (...) {
                // The chip keeps the reply's own title.
            }
        }
    });
}

} // namespace wenlo
