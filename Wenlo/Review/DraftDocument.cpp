/*
 * Shows one draft as a scrolling column of sections, either for reading or with fields to write
 * in. present() rebuilds the sections only when the shape of its inputs differs, and otherwise
 * refreshes title, choices and read-only state in place. Edits don't change the draft here: title,
 * field values and conflict choices go out through callbacks, and choiceOf is asked which side is
 * chosen. A rebuild records the title editor, the fields and the conflict views that later updates
 * reach, so it has to clear the old records first.
 */
#include "DraftDocument.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/PageScroll.h"
#include "Common/ReviewRow.h"
#include "Common/Symbols.h"
#include "Conversation/Cards.h"
#include "Entries/DocumentField.h"
#include "Entries/FieldChangeView.h"
#include "Entries/FieldValueView.h"
#include "Entries/TitleEdit.h"
#include "Metrics/MetricCheckSection.h"
#include "Platform/LinkOpener.h"
#include "Review/DraftReviewView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Plain text that wraps and can be selected with the mouse. Draft content passes through here, so
// angle brackets or asterisks in it show as they were typed.
QLabel *textLabel(const QString &name, const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Keeps a missing field apart from an empty one: a key that isn't there gives nullopt, while a
// stored empty value comes back as a value.
std::optional<FieldValue> valueOf(const FieldValues &fields, const QString &key)
{
    const auto found = fields.constFind(key);
    return found != fields.cend() ? std::optional(*found) : std::nullopt;
}

// The editing banner: the accent at 0.05, a 1-point edge at 0.2.
class AccentPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintAccentPanel(painter, QRectF(rect()), palette());
    }
};

// One side of a conflict: the value on the tint while it is the side kept.
class ValueBox : public QWidget
{
public:
    // A missing value gets the caller's placeholder in italics, because it means something else on
    // each side: not set in the latest entry, removed by the draft.
    ValueBox(Environment env, const std::optional<FieldValue> &value, FieldKind kind, const QString &placeholder,
        QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        if (value) {
            layout->addWidget(new FieldValueView(std::move(env), *value, kind, this));
        } else {
            auto *label = new QLabel(placeholder, this);
            label->setObjectName(QStringLiteral("valuePlaceholder"));
            QFont font = brandFont(TextStyle::body);
            font.setItalic(true);
            label->setFont(font);
            setForeground(label, Foreground::tertiary);
            layout->addWidget(label);
        }
        // Holds the value at the top when the other side is taller and stretches this box.
        layout->addStretch(1);
    }

    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        setForeground(this, chosen ? Foreground::primary : Foreground::secondary);
        // The direct children get the tone as well. The placeholder is skipped so that it keeps
        // its paler tone whether or not its side is chosen.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->objectName() != u"valuePlaceholder")
                setForeground(child, chosen ? Foreground::primary : Foreground::secondary);
        // The tint is painted by hand, so a change of side needs a repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The side that isn't kept paints nothing and shows what is behind it.
        if (!m_chosen)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = brandColor(BrandColor::accent, palette());
        fill.setAlphaF(0.06f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, fill);
    }

private:
    bool m_chosen = false;
};

QString sourceSymbol(Source::Kind kind)
{
    // Without a default case the compiler can warn when a new kind has no symbol; the return after
    // the switch is for values outside the enumerators.
    switch (kind) {
    case Source::Kind::conversation: return QStringLiteral("bubble.left");
    case Source::Kind::file: return QStringLiteral("doc");
    case Source::Kind::url: return QStringLiteral("link");
    case Source::Kind::manual: return QStringLiteral("pencil");
    }
    return QStringLiteral("pencil");
}

} // namespace

QWidget *symbolLabel(const QString &name, const QString &symbol, const QString &text, const QFont &font,
    QWidget *parent, const QColor &color)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto *icon = new QLabel(row);
    // The symbol follows the text's size: a font 18 pixels high gives a symbol of 16.
    const int size = QFontMetrics(font).height() - 2;
    // A valid colour is drawn into the symbol's pixmap and set in the text's palette; without one
    // both take the secondary tone.
    if (color.isValid())
        icon->setPixmap(symbolIcon(symbol, color).pixmap(size, size));
    else
        setToneSymbol(icon, symbol, size, Foreground::secondary);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto *label = textLabel(name + QStringLiteral("Text"), text, font, row);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    } else {
        setForeground(label, Foreground::secondary);
    }
    layout->addWidget(label, 1);
    return row;
}

// MARK: ConflictView

// One field both sides changed: the entry's latest value beside the draft's,
// and, while the draft is edited, the choice of which one the entry keeps.
class ConflictView : public QWidget
{
public:
    // When the conflict isn't choosable there are no buttons and no group, so setChoice() only
    // moves the tint and setReadOnly() has nothing to do.
    ConflictView(Environment env, const FieldDefinition &definition, const std::optional<FieldValue> &latest,
        const std::optional<FieldValue> &drafted, bool choosable, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("conflict-") + definition.key);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        auto *label = textLabel(QStringLiteral("conflictLabel"), definition.label, brandFont(TextStyle::headline), this);
        label->setWordWrap(false);
        head->addWidget(label, 0, Qt::AlignVCenter);
        head->addWidget(new CapsuleBadge(AppText::tr("Changed in both"), {}, 1.0, this), 0, Qt::AlignVCenter);
        head->addStretch(1);
        if (choosable) {
            m_group = new QButtonGroup(this);
            m_group->setExclusive(true);
            keepLatest = new QPushButton(AppText::tr("Keep the latest"), this);
            keepLatest->setObjectName(QStringLiteral("keepLatest"));
            useDrafts = new QPushButton(AppText::tr("Use the draft's"), this);
            useDrafts->setObjectName(QStringLiteral("useDrafts"));
            auto *segments = new QHBoxLayout;
            segments->setSpacing(0);
            for (QPushButton *button : {keepLatest, useDrafts}) {
                button->setCheckable(true);
                // In a dialog an auto-default button would answer the Enter key and so change the
                // choice by accident.
                button->setAutoDefault(false);
                // Each conflict has the same two captions, so the description names the field for
                // screen readers.
                button->setAccessibleDescription(definition.label);
                m_group->addButton(button);
                segments->addWidget(button);
            }
            head->addLayout(segments);
            // Only clicks report a choice. setChoice() checks the buttons without making them emit
            // clicked, so showing a stored choice doesn't come back as a new one. A click on the
            // side already chosen reports that side again.
            connect(keepLatest, &QPushButton::clicked, this, [this] {
                if (onChoice)
                    onChoice(false);
            });
            connect(useDrafts, &QPushButton::clicked, this, [this] {
                if (onChoice)
                    onChoice(true);
            });
        }
        column->addLayout(head);

        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(6);
        grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        const QFont caption = brandFont(TextStyle::caption, QFont::DemiBold);
        auto *latestHeading = textLabel(QStringLiteral("latestHeading"), AppText::tr("Latest"), caption, this);
        auto *draftHeading = textLabel(QStringLiteral("draftHeading"), AppText::tr("This draft"), caption, this);
        setForeground(latestHeading, Foreground::secondary);
        setForeground(draftHeading, Foreground::secondary);
        grid->addWidget(latestHeading, 0, 0);
        grid->addWidget(draftHeading, 0, 1);
        m_latest = new ValueBox(env, latest, definition.kind, AppText::tr("Not set"), this);
        m_latest->setObjectName(QStringLiteral("latestBox"));
        m_drafted = new ValueBox(env, drafted, definition.kind, AppText::tr("Removed"), this);
        m_drafted->setObjectName(QStringLiteral("draftBox"));
        grid->addWidget(m_latest, 1, 0);
        grid->addWidget(m_drafted, 1, 1);
        // Equal stretch shares the width evenly between the two sides, however long either value
        // is, as far as their minimum widths allow.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
        // The latest side stands until refreshChoices() asks for the stored choice.
        setChoice(false);
    }

    // The side the entry takes: the draft's for true.
    void setChoice(bool draftsSide)
    {
        // An exclusive group ignores the unchecking of its checked button. Going from the latest
        // side to the draft's, the first call therefore does nothing, and the second checks
        // useDrafts, which releases keepLatest.
        if (m_group) {
            keepLatest->setChecked(!draftsSide);
            useDrafts->setChecked(draftsSide);
        }
        m_latest->setChosen(!draftsSide);
        m_drafted->setChosen(draftsSide);
    }

    void setReadOnly(bool readOnly)
    {
        // Locks the buttons only; the tint still shows which side is chosen.
        if (m_group)
            for (QAbstractButton *button : m_group->buttons())
                button->setEnabled(!readOnly);
    }

    // Called with true for the draft's side and false for the latest. The owner sets it after
    // construction, so it is tested before each call.
    std::function<void(bool)> onChoice;
    QPushButton *keepLatest = nullptr;
    QPushButton *useDrafts = nullptr;

private:
    // Null when no choice is offered; the methods above use it as that test.
    QButtonGroup *m_group = nullptr;
    ValueBox *m_latest;
    ValueBox *m_drafted;
};

// MARK: DraftSourceRow

// One source the draft cites: the symbol of its kind, its title (a link when
// it has an address) and its excerpt in quotes.
class DraftSourceRow : public QWidget
{
public:
    DraftSourceRow(const Source &source, LinkOpener *links, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("draftSource"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("sourceSymbol"));
        icon->setProperty("symbol", sourceSymbol(source.kind));
        setToneSymbol(icon, sourceSymbol(source.kind), 14, Foreground::secondary);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto *title = new QLabel(this);
        title->setObjectName(QStringLiteral("sourceTitle"));
        title->setWordWrap(true);
        title->setFont(brandFont(TextStyle::body));
        if (source.url) {
            // The link needs rich text, so address and title are both escaped: a title such as "A
            // & B" shows as written, and quotes or brackets in it can't break the anchor.
            title->setTextFormat(Qt::RichText);
            title->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(source.url->toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                   source.title.toHtmlEscaped()));
            title->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            // Qt must not open the link by itself: it goes to the LinkOpener, which decides where
            // it leads and can refuse it.
            title->setOpenExternalLinks(false);
            // A click opens this copy and not the string the label passes along; the source itself
            // need not outlive the constructor.
            const QUrl url = *source.url;
            // The opener may be gone by the time of a click, which then does nothing.
            QPointer<LinkOpener> opener(links);
            connect(title, &QLabel::linkActivated, this, [opener, url] {
                if (opener)
                    opener->open(url);
            });
        } else {
            title->setTextFormat(Qt::PlainText);
            title->setText(source.title);
            title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        lines->addWidget(title);
        // An empty excerpt would show as a bare pair of quotes.
        if (source.excerpt && !source.excerpt->isEmpty()) {
            auto *excerpt = textLabel(QStringLiteral("sourceExcerpt"),
                QStringLiteral("\u201C") + *source.excerpt + QStringLiteral("\u201D"), brandFont(TextStyle::callout),
                this);
            setForeground(excerpt, Foreground::secondary);
            lines->addWidget(excerpt);
        }
        row->addLayout(lines, 1);
    }
};

// MARK: DraftDocument

bool DraftDocument::Inputs::sameShape(const Inputs &other) const
{
    // Equal shape means that the widgets already built still fit. Of the writing copy only its
    // presence counts: its title and fields change as the user types, and a rebuild at that moment
    // would take away the editor being typed in.
    return draft == other.draft && current == other.current && type == other.type
        && (writing != nullptr) == (other.writing != nullptr) && titleEditable == other.titleEditable;
}

DraftDocument::DraftDocument(Environment environment, QWidget *parent)
    : QScrollArea(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("draftDocument"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("draftCanvas"));
    auto *outer = new QHBoxLayout(canvas);
    outer->setContentsMargins(32, 32, 32, 32);
    m_column = new QWidget(canvas);
    m_column->setObjectName(QStringLiteral("draftColumn"));
    // The column grows to 680 and no further, and the stretches centre it. A canvas 1000 wide has
    // 936 inside its margins, which leaves 256, or 128 on each side.
    m_column->setMaximumWidth(680);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addStretch(0);
    outer->addWidget(m_column, 1, Qt::AlignTop);
    outer->addStretch(0);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(32);
    setPageContent(*this, canvas);
}

// Choices and read-only state are applied last and on each call, because a rebuild makes new
// widgets that know neither.
void DraftDocument::present(const Inputs &inputs)
{
    if (!m_shown || !m_shown->sameShape(inputs))
        rebuild(inputs);
    // Only whether the copy exists is compared later, never what it points to.
    m_shown = inputs;
    // A rebuild has already filled in the title; this brings it up to date on the calls that skip
    // the rebuild.
    if (inputs.writing && m_titleEdit)
        m_titleEdit->setTitle(inputs.writing->title);
    refreshChoices();
    setReadOnly(m_readOnly);
}

void DraftDocument::rebuild(const Inputs &inputs)
{
    // A section may be rebuilt from a click inside it: it goes once the click is over.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // A layout item doesn't own its widget, so the two are released separately. The closing
        // stretch has an item but no widget.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // Leaves the widget tree now, so that a search by object name can't find the old
            // section beside the new one.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    // These point to widgets that are about to be deleted; left in place, setReadOnly() and
    // refreshChoices() would reach them afterwards.
    m_fields.clear();
    m_conflicts.clear();
    m_titleEdit = nullptr;

    const Draft &draft = inputs.draft;
    // The notice and the conflict views are built only while the draft is pending.
    const bool pending = draft.status == DraftStatus::pending;
    m_layout->addWidget(makeHeader(inputs));
    if (pending && draft.conflictNote())
        m_layout->addWidget(makeNotice(inputs));
    // While the draft is edited the banner takes the place of the rationale.
    if (inputs.writing)
        m_layout->addWidget(makeBanner());
    else if (!draft.rationale.isEmpty())
        m_layout->addWidget(makeRationale(draft.rationale));
    if (pending) {
        // Without a current entry the latest side of each conflict is missing and reads "Not set".
        const FieldValues base = inputs.current ? inputs.current->fields : FieldValues();
        // Goes through the type's fields and not the draft's conflicts, so the views follow the
        // type's order and a conflict on a key the type doesn't have gets no view.
        for (const FieldDefinition &definition : inputs.type.fields) {
            if (!draft.conflicts.contains(definition.key))
                continue;
            // The sides can be chosen only when there is a writing copy; otherwise the view just
            // compares them.
            auto *view = new ConflictView(m_env, definition, valueOf(base, definition.key),
                draft.proposedValue(definition.key), inputs.writing != nullptr, m_column);
            // Copied, because the definition belongs to the inputs, which may be gone when a
            // button is clicked. The callback itself is looked up at the click, so it can be set
            // after the draft is presented.
            const QString key = definition.key;
            view->onChoice = [this, key](bool draftsSide) {
                if (onChoice)
                    onChoice(key, draftsSide);
            };
            m_conflicts.insert(key, view);
            m_layout->addWidget(view);
        }
    }
    if (QWidget *document = makeDocument(inputs))
        m_layout->addWidget(document);
    if (const auto definition = DraftReviewView::metricCheckDefinition(draft, inputs.current))
        m_layout->addWidget(new MetricCheckSection(m_env, *definition, m_column));
    if (!draft.sources.isEmpty())
        m_layout->addWidget(makeSources(draft.sources));
    // Takes up spare height, so the sections aren't spread apart.
    m_layout->addStretch(1);
}

QWidget *DraftDocument::makeHeader(const Inputs &inputs)
{
    const Draft &draft = inputs.draft;
    auto *header = new QWidget(m_column);
    header->setObjectName(QStringLiteral("draftHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *kind = new QHBoxLayout;
    // Either ID points to an existing entry, so a draft counts as new only when both are missing.
    // makeDocument() makes the same test.
    const bool isNewEntry = !draft.entityID && !draft.existingEntityID;
    // Lowered to fit inside the phrase: a type named "Project" gives "New project".
    const QString name = inputs.type.name.toLower();
    kind->addWidget(symbolLabel(QStringLiteral("draftKind"), inputs.type.symbol,
        isNewEntry ? AppText::tr("New %1").arg(name) : AppText::tr("Changes to this %1").arg(name),
        brandFont(TextStyle::callout), header),
        1);
    if (draft.isPrivate)
        kind->addWidget(new PrivateBadge(AppText::tr("Only you can see this draft: it comes from your own mail or "
                                                     "Drive. Accepting it shares the entry."),
                            header),
            0, Qt::AlignVCenter);
    auto *status = new StatusBadge(header);
    status->setStatus(draft.status);
    kind->addWidget(status, 0, Qt::AlignVCenter);
    column->addLayout(kind);

    // A writing copy alone doesn't make the title editable: with titleEditable off, the copy's
    // title is shown as a plain label.
    if (inputs.writing && inputs.titleEditable) {
        m_titleEdit = new TitleEdit(header);
        m_titleEdit->setObjectName(QStringLiteral("draftTitleEdit"));
        m_titleEdit->setFont(displayFont(30));
        // Set before the signal is connected, so that filling in the title isn't reported as an
        // edit.
        m_titleEdit->setTitle(inputs.writing->title);
        connect(m_titleEdit, &QTextEdit::textChanged, this, [this] {
            if (onTitle && m_titleEdit)
                onTitle(m_titleEdit->toPlainText());
        });
        column->addWidget(m_titleEdit);
    } else {
        column->addWidget(textLabel(QStringLiteral("draftTitle"),
            inputs.writing ? inputs.writing->title : draft.title, displayFont(30), header));
    }
    // The old title comes from the current entry; without one the line is left out.
    if (draft.changesTitle && inputs.current) {
        auto *renames = textLabel(QStringLiteral("draftRenames"),
            AppText::tr("Renames \u201C%1\u201D").arg(inputs.current->title), brandFont(TextStyle::callout), header);
        setForeground(renames, Foreground::secondary);
        column->addWidget(renames);
    }
    return header;
}

QWidget *DraftDocument::makeNotice(const Inputs &inputs)
{
    auto *notice = new QWidget(m_column);
    notice->setObjectName(QStringLiteral("draftNotice"));
    auto *column = new QVBoxLayout(notice);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(symbolLabel(QStringLiteral("noticeHeading"), QStringLiteral("clock.arrow.circlepath"),
        AppText::tr("Changed while it waited"), brandFont(TextStyle::caption, QFont::DemiBold), notice));
    // One label for each sentence. The writing copy is passed along and is null while the draft is
    // only read.
    for (const QString &sentence : DraftReviewView::conflictNotice(inputs.draft, inputs.type, inputs.writing))
        column->addWidget(textLabel(QStringLiteral("noticeSentence"), sentence, brandFont(TextStyle::body), notice));
    return notice;
}

QWidget *DraftDocument::makeBanner()
{
    auto *banner = new AccentPanel(m_column);
    banner->setObjectName(QStringLiteral("editingBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    auto *icon = new QLabel(banner);
    setAccentSymbol(icon, QStringLiteral("pencil.line"), 18);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(textLabel(QStringLiteral("editingHeadline"), AppText::tr("You're editing the draft."),
        brandFont(TextStyle::callout, QFont::Medium), banner));
    auto *detail = textLabel(QStringLiteral("editingDetail"),
        AppText::tr("Accepting it saves your edits. Markdown works: # headings, - lists, **bold**."),
        brandFont(TextStyle::caption), banner);
    setForeground(detail, Foreground::secondary);
    lines->addWidget(detail);
    row->addLayout(lines, 1);
    return banner;
}

QWidget *DraftDocument::makeRationale(const QString &rationale)
{
    auto *card = new CardView(10, m_column);
    card->setObjectName(QStringLiteral("rationaleCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    column->addWidget(symbolLabel(QStringLiteral("rationaleHeading"), QStringLiteral("sparkles"),
        AppText::tr("Why Wenlo suggests this"), brandFont(TextStyle::caption, QFont::DemiBold), card));
    column->addWidget(textLabel(QStringLiteral("rationaleText"), rationale, brandFont(TextStyle::body), card));
    return card;
}

// Builds one of three bodies: an editor for each field of the type while writing, the filled
// fields of a new entry, or only the changes to an existing one. The last can turn out empty and
// then gives null, which rebuild() takes as no section, so no blank gap appears in the column.
QWidget *DraftDocument::makeDocument(const Inputs &inputs)
{
    const Draft &draft = inputs.draft;
    auto *document = new QWidget(m_column);
    document->setObjectName(QStringLiteral("draftFields"));
    auto *column = new QVBoxLayout(document);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    if (inputs.writing) {
        for (const FieldDefinition &definition : inputs.type.fields) {
            // The field is made without a value and gets it through beginWriting(), as nullopt
            // when the copy has none. The signals are connected after that, so this first fill
            // isn't reported as an edit.
            auto *field = new DocumentField(m_env, definition, std::nullopt, document);
            field->beginWriting(valueOf(inputs.writing->fields, definition.key));
            const QString key = definition.key;
            connect(field, &DocumentField::valueChanged, this, [this, key](const std::optional<FieldValue> &value) {
                if (onField)
                    onField(key, value);
            });
            // Goes out through a callback of its own, so the owner can tell it from an ordinary
            // change of value.
            connect(field, &DocumentField::defaultTaken, this, [this, key](const FieldValue &value) {
                if (onDefault)
                    onDefault(key, value);
            });
            // Recorded under its key so that setReadOnly() and showWrittenValue() can reach it.
            m_fields.insert(key, field);
            column->addWidget(field);
        }
        return document;
    }
    if (!draft.entityID && !draft.existingEntityID) {
        for (const FieldDefinition &definition : inputs.type.fields) {
            const std::optional<FieldValue> value = valueOf(draft.fields, definition.key);
            // A missing key and a stored empty value are both left out, since a field without
            // content has nothing to read.
            if (!value || value->isEmpty())
                continue;
            auto *field = new DocumentField(m_env, definition, value, document);
            m_fields.insert(definition.key, field);
            column->addWidget(field);
        }
        return document;
    }
    // The latest fields are compared with what the draft makes of them; without a current entry
    // the comparison starts from no fields.
    const FieldValues base = inputs.current ? inputs.current->fields : FieldValues();
    const QList<FieldChange> changes = inputs.type.fieldChanges(base, draft.resultingFields(base));
    // A draft with conflicts must not claim that nothing changed. With one conflict and no other
    // change the note is skipped, the column stays empty and the result is null.
    if (changes.isEmpty() && draft.conflicts.isEmpty()) {
        auto *none = textLabel(QStringLiteral("noContentChanges"), AppText::tr("No content changes."),
            brandFont(TextStyle::body), document);
        setForeground(none, Foreground::secondary);
        column->addWidget(none);
    }
    for (const FieldChange &change : changes)
        column->addWidget(new FieldChangeView(m_env, change, false, document));
    if (column->isEmpty()) {
        // The widget is already a child of m_column, so without this it would stay there outside
        // the layout.
        delete document;
        return nullptr;
    }
    return document;
}

QWidget *DraftDocument::makeSources(const QList<Source> &sources)
{
    auto *section = new QWidget(m_column);
    section->setObjectName(QStringLiteral("draftSources"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = textLabel(QStringLiteral("sourcesHeading"), AppText::tr("Sources"),
        brandFont(TextStyle::subheadline, QFont::DemiBold), section);
    setForeground(heading, Foreground::secondary);
    column->addWidget(heading);
    for (const Source &source : sources)
        column->addWidget(new DraftSourceRow(source, m_env.links, section));
    return section;
}

// The state is kept as well as applied, because present() has to give it to the widgets of a
// rebuild and showWrittenValue() to an editor it starts again.
void DraftDocument::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_titleEdit)
        m_titleEdit->setReadOnly(readOnly);
    // Fields built only for reading have no editor to lock.
    for (DocumentField *field : std::as_const(m_fields))
        if (field->isWriting())
            field->setReadOnly(readOnly);
    for (ConflictView *view : std::as_const(m_conflicts))
        view->setReadOnly(readOnly);
}

// Replaces what one field's editor holds by ending the writing and beginning it again with the new
// value, then applies the read-only state to the restarted editor. An unknown key, or a field that
// is only shown, is left alone.
void DraftDocument::showWrittenValue(const QString &key, const std::optional<FieldValue> &value)
{
    DocumentField *field = m_fields.value(key);
    if (!field || !field->isWriting())
        return;
    field->endWriting();
    field->beginWriting(value);
    field->setReadOnly(m_readOnly);
}

// Asks choiceOf about each conflict and shows the answer; without that callback each conflict
// falls to the latest side. Nothing is reported through onChoice, so showing a choice can't set
// off another one.
void DraftDocument::refreshChoices()
{
    for (auto it = m_conflicts.cbegin(); it != m_conflicts.cend(); ++it)
        (*it)->setChoice(choiceOf && choiceOf(it.key()));
}

} // namespace wenlo
