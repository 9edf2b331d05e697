/*
 * Shows one entry as a document, lets the user write in it in place, and offers review, type
 * change, visibility, archiving and history around it. The model stays the source: its signals
 * lead through scheduleRefresh() to refresh(), which reads the entry again and hands it down to
 * the document, the inspector, the toolbar and the writing bar. Typing travels the other way,
 * through the document's callbacks into a working copy that the page compares with the copy it
 * started from. Requests run as coroutines that may outlive the page or sheet that began them, so
 * they hold guarded pointers and compare generation numbers before touching it. Callbacks must be
 * set before the first refresh, and typed edits committed before the working copy is saved.
 */
#include "EntityDetailView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FormKeys.h"
#include "Common/FreshTimes.h"
#include "Common/GuidedTalk.h"
#include "Common/MenuPlacement.h"
#include "Common/MessageBoxes.h"
#include "Common/PageScroll.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Common/WorkspaceGuard.h"
#include "Entries/CompanyProfileView.h"
#include "Entries/DocumentField.h"
#include "Entries/FieldValueView.h"
#include "Entries/HistoryView.h"
#include "Entries/ReviewSheet.h"
#include "Entries/TitleEdit.h"
#include "Entries/UnsavedWriting.h"
#include "Metrics/EntryObjectsSection.h"
#include "Metrics/MetricSection.h"
#include "Routines/RoutineSection.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Drafts/FieldCheck.h"
#include "WenloKit/Drafts/RefinementPrompt.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Support/Formatting.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

// What a save of writing in place sends, told over `window` should the
// workspace be left before the server took all of it.
struct UnsentWriting {
    // The title names the entry in the notice, `written` is the full text of the changes, and
    // `renamed` is just the new title, empty when the title did not change. The window is a
    // guarded pointer because the save can end after the page, or the window itself, is gone.
    QString title;
    QString written;
    QString renamed;
    QPointer<QWidget> window;
};

// Tells over the window what a save interrupted by leaving its workspace
// did not take; any other failure comes back, to be shown where it belongs.
std::optional<QString> tellUnsent(std::exception_ptr error, const UnsentWriting &unsent)
{
    // Rethrowing is how the kind of failure is told apart from an opaque exception pointer. Each
    // of the two kinds for a left workspace ends in an empty result, so the caller has nothing
    // more to show.
    try {
        std::rethrow_exception(error);
    } catch (const AppModel::TakenThenSuperseded &taken) {
        // Saved in the workspace that was left, all but perhaps its title.
        if (!taken.isWhole())
            showPartlyUnsavedWriting(
                unsent.title, fieldsSavedReason(!unsent.renamed.isEmpty()), unsent.renamed, unsent.window);
    } catch (const AppModel::Superseded &) {
        // The workspace was left before the server took any of it.
        showUnsavedWriting(unsent.title, leftWorkspaceReason(), unsent.written, unsent.window);
    } catch (...) {
        // Reached for failures that have nothing to do with leaving the workspace. The text goes
        // back to the caller, which shows it in the writing bar or, without a page, as the model's
        // action error.
        return failureText(std::current_exception());
    }
    // Empty means there is nothing left for the caller to tell: either the window has been given a
    // notice, or the server took the whole save before the workspace was left.
    return std::nullopt;
}

EntryVisibility visibilityOf(const Entity &entity)
{
    return entryVisibility(entity.isPrivate, entity.sensitivity);
}

QToolButton *plainToolbarButton(const QString &name, const QString &title, const QString &symbol, QWidget *parent)
{
    QToolButton *button = makeLabeledToolbarButton(title, symbol, parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

// The history inspector opens this wide and stays between the bounds.
constexpr int historyWidth = 320;
constexpr int historyMinimum = 260;
constexpr int historyMaximum = 440;
// The document keeps this much room for its text beside an open history;
// with the history at its narrowest both fit the detail column of the
// window at its minimum.
constexpr int documentMinimum = 220;

// The page's view when the entry could not be loaded: a symbol, a title and
// the failure's text.
QWidget *makeUnavailable(const QString &title, const QString &symbol, QWidget *parent, QLabel **description)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    // This stretch and its twin at the end share the spare height, which keeps the block in the
    // vertical middle of the page.
    layout->addStretch(1);
    auto *icon = new QLabel(page);
    setToneSymbol(icon, symbol, 36);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *heading = new QLabel(title, page);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    layout->addWidget(heading);
    auto *text = new QLabel(page);
    text->setObjectName(QStringLiteral("entryUnavailableText"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    setForeground(text, Foreground::secondary);
    layout->addWidget(text);
    layout->addStretch(1);
    *description = text;
    return page;
}

std::optional<FieldValue> valueOf(const FieldValues &fields, const QString &key)
{
    // A missing key gives an empty optional, while a key that is present with an empty value gives
    // that value. Callers that want to hide empty values have to ask isEmpty() themselves.
    const auto found = fields.constFind(key);
    return found != fields.cend() ? std::optional(*found) : std::nullopt;
}

QLabel *textLabel(const QString &name, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps a title or message that contains markup characters from being read as rich
    // text, which a QLabel otherwise detects by itself.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

void setRed(QLabel *label)
{
    // The colour is set on the label's own palette and stays until another palette replaces it.
    // WritingBar::setState() resets the palette for that reason when its error is gone.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, systemRed());
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

// A symbol and a wrapping line of text beside it.
QWidget *symbolLine(const QString &name, const QString &symbol, QLabel **text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    // The row takes the given name, and its icon and text take that name with "Symbol" and "Text"
    // added. ChangeTypeSheet looks the icons up by these names to recolour them and uses the
    // result without a test, so the suffixes have to stay in step.
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *icon = new QLabel(row);
    icon->setObjectName(name + QStringLiteral("Symbol"));
    icon->setPixmap(symbolIcon(symbol).pixmap(14, 14));
    layout->addWidget(icon, 0, Qt::AlignTop);
    *text = textLabel(name + QStringLiteral("Text"), brandFont(TextStyle::callout), row);
    layout->addWidget(*text, 1);
    return row;
}

// The orange mark of an entry with a change waiting for review.
class WaitingDot : public QWidget
{
public:
    explicit WaitingDot(QWidget *parent) : QWidget(parent) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(systemOrange());
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

// MARK: WritingBar

// What saving will do, and Cancel, "Send for review" and the main save
// button, under the document's title while the entry is written.
class WritingBar : public QWidget
{
public:
    struct State {
        // True when the title differs from the copy writing began with and the fields do not. It
        // changes the headline, hides "Send for review" and turns the main button into "Rename
        // it".
        bool renameOnly = false;
        // Whether a rename would take effect without review. It holds for accounts that may save
        // directly, and for anyone on a private entry.
        bool publishesAtOnce = false;
        // Whether the account may publish content itself. It decides between one button that
        // submits for review and two that offer publishing or review.
        bool canSaveDirectly = false;
        bool hasChanges = false;
        bool isSaving = false;
        QString versionLabel;
        // Takes the place of the explanation in the second line while set; empty brings the
        // explanation back.
        std::optional<QString> error;
    };

    // Built without a parent, because the page needs the bar before the document exists.
    // EntityDocument's constructor takes it into its column, and from then on Qt's parent
    // ownership deletes it.
    WritingBar()
    {
        setObjectName(QStringLiteral("writingBar"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(10);
        auto *top = new QHBoxLayout;
        top->setSpacing(10);
        auto *icon = new QLabel(this);
        setAccentSymbol(icon, QStringLiteral("pencil.line"), 18);
        top->addWidget(icon, 0, Qt::AlignVCenter);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        m_line1 = textLabel(QStringLiteral("writingHeadline"), brandFont(TextStyle::callout, QFont::Medium), this);
        m_line2 = textLabel(QStringLiteral("writingDetail"), brandFont(TextStyle::caption), this);
        lines->addWidget(m_line1);
        lines->addWidget(m_line2);
        top->addLayout(lines, 1);
        column->addLayout(top);

        // At the right; where the page is too narrow for all three side by
        // side (History open, the window at its minimum), on more rows.
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("writingButtons"));
        auto *buttons = new FlowLayout(8, Qt::AlignRight, row);
        cancel = new QPushButton(AppText::tr("Cancel"), this);
        cancel->setObjectName(QStringLiteral("writingCancel"));
        sendForReview = new QPushButton(AppText::tr("Send for review"), this);
        sendForReview->setObjectName(QStringLiteral("writingSendForReview"));
        main = new AccentButton(QString(), this, false);
        main->setObjectName(QStringLiteral("writingSave"));
        // A layout inside the button centres the spinner over the place where the text was, so no
        // second widget has to be swapped in while saving.
        auto *inside = new QHBoxLayout(main);
        inside->setContentsMargins(0, 0, 0, 0);
        m_spinner = new Spinner(main);
        m_spinner->setObjectName(QStringLiteral("writingSpinner"));
        m_spinner->setFixedSize(16, 16);
        m_spinner->hide();
        inside->addWidget(m_spinner, 0, Qt::AlignCenter);
        for (QPushButton *button : {cancel, sendForReview, static_cast<QPushButton *>(main)}) {
            // Without this, a button inside a dialog could become the one that Return presses
            // while the user is typing elsewhere.
            button->setAutoDefault(false);
            buttons->addWidget(button);
        }
        column->addWidget(row);
    }

    void setState(const State &state)
    {
        // Each call sets the bar from the given state alone, so the page may call this after every
        // keystroke. The one thing that depends on the previous call is the spinner's visibility,
        // which tells whether a save has just begun.
        m_line1->setText(state.renameOnly
                ? AppText::tr("You're renaming it. The content stays as it is; the new title shows at once.")
                : AppText::tr("You're editing. Saving creates %1.").arg(state.versionLabel));
        if (state.error) {
            m_line2->setText(*state.error);
            setRed(m_line2);
        } else {
            // An empty palette takes back the red of an earlier error before the secondary colour
            // is set; otherwise the red would stay on the ordinary explanation.
            m_line2->setPalette(QPalette());
            setForeground(m_line2, Foreground::secondary);
            if (state.renameOnly && state.publishesAtOnce)
                m_line2->setText(AppText::tr("Renaming doesn't create a new version."));
            else if (state.renameOnly)
                m_line2->setText(
                    AppText::tr("Only admins and owners can rename a shared entry. Keep the old title, or ask one of them."));
            else if (state.canSaveDirectly)
                m_line2->setText(AppText::tr("Publish it now, or send it for review so someone looks first. Markdown "
                                             "works: # headings, - lists, **bold**."));
            else
                m_line2->setText(AppText::tr(
                    "An admin reviews it before it's published. Markdown works: # headings, - lists, **bold**."));
        }
        const QString nothing = AppText::tr("Nothing has changed yet");
        // Offered just where it differs from the main button. An account that cannot publish
        // already submits for review with the main button, and a rename has no content for anyone
        // to review.
        sendForReview->setVisible(state.canSaveDirectly && !state.renameOnly);
        sendForReview->setEnabled(state.hasChanges && !state.isSaving);
        sendForReview->setToolTip(state.hasChanges
                ? AppText::tr("Save %1 and leave it waiting in Review").arg(state.versionLabel)
                : nothing);
        cancel->setEnabled(!state.isSaving);
        QString title;
        if (state.renameOnly)
            title = AppText::tr("Rename it");
        else if (state.canSaveDirectly)
            title = AppText::tr("Publish %1").arg(state.versionLabel);
        else
            title = AppText::tr("Submit for review");
        main->setAccessibleName(title);
        // A spinner that is not yet visible marks the first call of a running save. The width has
        // to be measured here, before the text is cleared below, since an empty button has a
        // smaller size hint. Later calls during the same save skip this and keep the measured
        // width; the end of the save sets the minimum back to 0.
        if (state.isSaving && !m_spinner->isVisible()) {
            // The spinner takes the text's place in a button of the same width.
            main->setMinimumWidth(main->sizeHint().width());
        } else if (!state.isSaving) {
            main->setMinimumWidth(0);
        }
        main->setText(state.isSaving ? QString() : title);
        m_spinner->setVisible(state.isSaving);
        // Three things have to hold: something changed, no save runs, and a pure rename is one
        // this account may make. For example, a member who alters just the title of a shared entry
        // sees "Rename it" disabled, with the second line saying why; altering a field as well
        // enables the button as "Submit for review".
        main->setEnabled(state.hasChanges && !(state.renameOnly && !state.publishesAtOnce) && !state.isSaving);
        main->setToolTip(state.hasChanges ? QString() : nothing);
    }

    // The buttons are public so that the page can connect them and, for Escape and Ctrl+S, click
    // them. A shortcut thereby obeys the same enabled state as the mouse.
    QPushButton *cancel;
    QPushButton *sendForReview;
    AccentButton *main;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintAccentPanel(painter, QRectF(rect()), palette());
    }

private:
    QLabel *m_line1;
    QLabel *m_line2;
    Spinner *m_spinner;
};

// MARK: EntityDocument

namespace {

// The row under the header while a change waits for review.
class WaitingBanner : public QWidget
{
public:
    explicit WaitingBanner(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("waitingBanner"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 10, 10);
        row->setSpacing(12);
        row->addWidget(new WaitingDot(this), 0, Qt::AlignVCenter);
        message = textLabel(QStringLiteral("waitingMessage"), brandFont(TextStyle::callout), this);
        row->addWidget(message, 1);
        row->addSpacing(0);
        review = new QPushButton(AppText::tr("Review…"), this);
        review->setObjectName(QStringLiteral("bannerReview"));
        review->setFont(brandFont(TextStyle::callout));
        review->setAutoDefault(false);
        row->addWidget(review, 0, Qt::AlignVCenter);
        // The button and this note take turns at the right end: present() shows the button to
        // those who can review and the note to the others.
        adminNote = textLabel(QStringLiteral("bannerAdminNote"), brandFont(TextStyle::callout), this);
        adminNote->setWordWrap(false);
        adminNote->setText(AppText::tr("An admin will review it."));
        setForeground(adminNote, Foreground::secondary);
        row->addWidget(adminNote, 0, Qt::AlignVCenter);
    }

    QLabel *message;
    QPushButton *review;
    QLabel *adminNote;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCard(painter, QRectF(rect()), 10, palette());
    }
};

// The document's content. Its wrapped lines take the height they need at
// the width they are given: a minimum measured at the narrowest width would
// stretch every line of a wide document.
class DocumentCanvas : public QWidget
{
public:
    QSize minimumSizeHint() const override { return {0, 0}; }
};

bool isCompanyProfile(const Entity &entity)
{
    return entity.typeKey == u"company_profile";
}

} // namespace

// The entry as a document: header, writing bar, waiting banner, the
// sections of some types, the fields and the linked objects. It keeps no
// state of the entry; what is written goes to the page through its callbacks.
class EntityDocument : public QScrollArea
{
public:
    struct Inputs {
        // A copy of the entry as the model holds it now. While writing, the header's status and
        // the title label still come from it, not from the working copy.
        Entity entity;
        std::optional<EntityType> type;
        bool canReview = false;
        // The page's working copy while writing, else null.
        const EntityDraft *writing = nullptr;
        // Lets the title be edited while writing. Without it the title stays a label even though
        // the fields are open for writing.
        bool canRename = false;
    };

    // The callbacks are assigned after construction, so the connections look them up when a signal
    // comes and skip an empty one. `onEdit` is also passed on when the company profile view is
    // made, which is why the page sets them before its first refresh.
    std::function<void()> onEdit;
    std::function<void()> onReview;
    std::function<void(const QString &, const std::optional<FieldValue> &)> onField;
    // Kept apart from `onField` because a default that an editor shows was not chosen by the user.
    // The page puts it into both of its copies, so it does not count as a change.
    std::function<void(const QString &, const FieldValue &)> onDefault;
    std::function<void(const QString &)> onTitle;

    EntityDocument(Environment environment, WritingBar *bar, QWidget *parent)
        : QScrollArea(parent), m_env(std::move(environment)), m_bar(bar)
    {
        setObjectName(QStringLiteral("entityDocument"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto *canvas = new DocumentCanvas;
        canvas->setObjectName(QStringLiteral("entityDocumentCanvas"));
        auto *outer = new QHBoxLayout(canvas);
        outer->setSizeConstraint(QLayout::SetNoConstraint);
        outer->setContentsMargins(48, 40, 48, 40);
        m_column = new QWidget(canvas);
        m_column->setMaximumWidth(680);
        m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The column has the one non-zero stretch, so it gets the width first, up to its maximum
        // of 680; the rest goes to the empty stretches on both sides and centres it. In a viewport
        // of 1000 the margins leave 904, so about 112 remain on each side of the column.
        outer->addStretch(0);
        outer->addWidget(m_column, 1);
        outer->addStretch(0);
        m_layout = new QVBoxLayout(m_column);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(32);
        setPageContent(*this, canvas);

        // Header: the title block, and the illustration for the company profile.
        auto *header = new QWidget(m_column);
        header->setObjectName(QStringLiteral("documentHeader"));
        auto *headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(20);
        auto *block = new QWidget(header);
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(10);
        m_typeRow = new QWidget(block);
        m_typeRow->setObjectName(QStringLiteral("typeLabel"));
        auto *typeLine = new QHBoxLayout(m_typeRow);
        typeLine->setContentsMargins(0, 0, 0, 0);
        typeLine->setSpacing(5);
        m_typeSymbol = new QLabel(m_typeRow);
        m_typeName = textLabel(QStringLiteral("typeName"), brandFont(TextStyle::callout), m_typeRow);
        setForeground(m_typeName, Foreground::secondary);
        typeLine->addWidget(m_typeSymbol);
        typeLine->addWidget(m_typeName);
        typeLine->addStretch(1);
        blockColumn->addWidget(m_typeRow);
        m_title = textLabel(QStringLiteral("documentTitle"), displayFont(30), block);
        m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        blockColumn->addWidget(m_title);
        // The editor sits directly under the label in the same font, so the title keeps its place
        // when writing starts. present() shows one of the two at a time.
        m_titleEdit = new TitleEdit(block);
        m_titleEdit->setFont(displayFont(30));
        m_titleEdit->hide();
        blockColumn->addWidget(m_titleEdit);
        // Typing goes up to the page's working copy and comes back just as an update of the
        // writing bar. It does not run present(), so the editors are left alone while the user
        // types.
        connect(m_titleEdit, &QTextEdit::textChanged, this, [this] {
            if (onTitle)
                onTitle(m_titleEdit->toPlainText());
        });
        m_status = textLabel(QStringLiteral("statusLine"), brandFont(TextStyle::callout), block);
        m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setForeground(m_status, Foreground::secondary);
        // The line holds relative dates, which grow stale while the page stays open. The function
        // works the text out again from the stored entry and the present time; before the first
        // entry it returns the text already there.
        refreshTextWhileShown(m_status, [this] {
            return m_statusEntity ? statusLine(*m_statusEntity, QDateTime::currentDateTimeUtc()) : m_status->text();
        });
        blockColumn->addWidget(m_status);
        headerRow->addWidget(block, 1);
        m_spot = new SpotImage(spotImagePath(Spot::welcome), header);
        m_spot->setObjectName(QStringLiteral("documentSpot"));
        // This width counts in placeSpot(), which adds it to the row spacing of 20. Changing
        // either here means changing the sum there.
        m_spot->setFixedSize(200, 150);
        m_spot->hide();
        headerRow->addWidget(m_spot, 0, Qt::AlignVCenter);
        m_layout->addWidget(header);

        // Takes over the bar the page created. It starts hidden, and present() shows it as long as
        // there is a working copy.
        bar->setParent(m_column);
        bar->hide();
        m_layout->addWidget(bar);

        m_banner = new WaitingBanner(m_column);
        m_banner->hide();
        connect(m_banner->review, &QPushButton::clicked, this, [this] {
            if (onReview)
                onReview();
        });
        m_layout->addWidget(m_banner);

        // An own layout above the fields for the metric and routine sections, so they can come and
        // go without index arithmetic in the main column.
        m_sections = new QVBoxLayout;
        m_sections->setSpacing(32);
        m_layout->addLayout(m_sections);
        m_fields = new QWidget(m_column);
        m_fields->setObjectName(QStringLiteral("documentFields"));
        m_fieldsLayout = new QVBoxLayout(m_fields);
        m_fieldsLayout->setContentsMargins(0, 0, 0, 0);
        m_fieldsLayout->setSpacing(32);
        m_layout->addWidget(m_fields);
        m_layout->addStretch(1);
        // A layout's own minimum would hold its wrapped lines at the height
        // they take at their narrowest; each part takes the height it needs
        // at the width it has instead.
        for (QLayout *layout : canvas->findChildren<QLayout *>())
            layout->setSizeConstraint(QLayout::SetNoConstraint);
    }

    // The status line's parts joined by " · ".
    static QString statusLine(const Entity &entity, const QDateTime &now)
    {
        // An entry verified at some time shows that date instead of its last update. For version
        // 3, verified and archived, the parts are the version, the verification date, the
        // visibility caption and "Archived"; an entry without a version starts at its date.
        QStringList parts;
        if (entity.version)
            parts << AppText::tr("Version %1").arg(*entity.version);
        const QTimeZone zone = QTimeZone::systemTimeZone();
        if (entity.lastVerifiedAt)
            parts << AppText::tr("Verified %1").arg(format::relativeDate(*entity.lastVerifiedAt, now, zone, QLocale()));
        else
            parts << AppText::tr("Updated %1").arg(format::relativeDate(entity.updatedAt, now, zone, QLocale()));
        parts << entryVisibilityCaption(visibilityOf(entity));
        if (entity.status == EntityStatus::archived)
            parts << AppText::tr("Archived");
        return parts.join(QStringLiteral(" \u00b7 "));
    }

    // Brings the whole document in line with the inputs and can be called as often as the model
    // changes. Widgets are reused where possible: rebuilding them on each call would lose the
    // cursor, the typed text and the loaded sections.
    void present(const Inputs &inputs)
    {
        const Entity &entity = inputs.entity;
        const bool writing = inputs.writing != nullptr;
        m_writing = writing;
        // The profile has its own layout just for reading. While it is being written, it falls
        // back to the ordinary fields, which can be edited.
        m_company = !writing && isCompanyProfile(entity);

        m_typeRow->setVisible(inputs.type.has_value());
        if (inputs.type) {
            setToneSymbol(m_typeSymbol, inputs.type->symbol, 14, Foreground::secondary);
            m_typeName->setText(inputs.type->name);
        }
        const bool editsTitle = writing && inputs.canRename;
        if (editsTitle) {
            // The working copy already holds what was typed, since each change of the editor is
            // stored there. Setting it again on a refresh from the model therefore brings the same
            // title, not the stored one.
            m_titleEdit->setTitle(inputs.writing->title);
            if (m_titleEdit->isHidden())
                m_titleEdit->show();
        } else {
            m_titleEdit->hide();
        }
        m_title->setVisible(!editsTitle);
        m_title->setText(entity.title);
        // Kept for the periodic update of the status line, which runs later, when the inputs of
        // this call no longer exist.
        m_statusEntity = entity;
        m_status->setText(statusLine(entity, QDateTime::currentDateTimeUtc()));
        m_status->setToolTip(entryVisibilityExplanation(visibilityOf(entity)));
        placeSpot();

        m_bar->setVisible(writing);
        // Hidden while writing, so the writing bar and the banner are not shown together. An entry
        // without a version has nothing approved yet, hence the other wording.
        m_banner->setVisible(!writing && entity.hasPendingChanges);
        m_banner->message->setText(entity.version ? AppText::tr("A proposed change is waiting for review.")
                                                  : AppText::tr("This entry is waiting for its first approval."));
        m_banner->review->setVisible(inputs.canReview);
        m_banner->adminNote->setVisible(!inputs.canReview);

        presentSections(entity);
        presentFields(inputs);
    }

    // While a save runs nothing can be typed, so nothing typed is lost.
    void setReadOnly(bool readOnly)
    {
        // Reaches the fields that exist now. Fields made by a later type change are new widgets
        // and do not take over this setting.
        m_titleEdit->setReadOnly(readOnly);
        for (DocumentField *field : std::as_const(m_documentFields))
            field->setReadOnly(readOnly);
    }

    void focusFirstEditor()
    {
        // The title editor is visible just when the account may rename. Otherwise the scroll area
        // takes the focus, which keeps the keyboard inside the page, so Escape and Ctrl+S still
        // arrive there.
        if (m_titleEdit->isVisible()) {
            m_titleEdit->setFocus();
            m_titleEdit->moveCursor(QTextCursor::End);
        } else {
            setFocus();
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base class comes first because it lays out the viewport, whose width is read next.
        // The margins switch at 480: a viewport of 479 gets 20 on each side, one of 480 gets 48.
        QScrollArea::resizeEvent(event);
        // A narrow page gives its margins to the text.
        const int side = viewport()->width() < 480 ? 20 : 48;
        widget()->layout()->setContentsMargins(side, 40, side, 40);
        placeSpot();
    }

private:
    // The illustration only beside a title block that still fits.
    void placeSpot()
    {
        // The smallest room is 460: 200 for the image, 20 for the row's spacing and 240 for the
        // title block. A column of 459 hides the image. It is called after a resize and after
        // present(), as either the width or the kind of entry may have changed.
        const int room = m_column->width();
        m_spot->setVisible(m_company && room >= 200 + 20 + 240);
    }

    void presentSections(const Entity &entity)
    {
        // Both sections need a version, so an entry still waiting for its first approval has none.
        // The version is taken as a condition here, not as a value.
        const bool metric = entity.typeKey == u"metric" && entity.version;
        const bool routine = entity.typeKey == u"routine" && entity.version;
        if (metric && !m_metric) {
            m_metric = new MetricSection(m_env, entity, m_column);
            m_sections->addWidget(m_metric);
        } else if (metric) {
            // A new version loads the figures again, keeping the period and breakdown.
            m_metric->setEntity(entity);
        } else if (!metric && m_metric) {
            // The guarded pointer turns null with the deletion, so the next call sees that there
            // is no section and can make a new one.
            delete m_metric;
        }
        if (routine && !m_routine) {
            m_routine = new RoutineSection(m_env, entity, m_column);
            m_sections->addWidget(m_routine);
        } else if (!routine && m_routine) {
            delete m_routine;
        }
        // Made once and kept for the life of the document, since the page's entry never becomes
        // another one. It is placed directly after the fields.
        if (!m_objects) {
            m_objects = new EntryObjectsSection(m_env, entity, m_column);
            m_layout->insertWidget(m_layout->indexOf(m_fields) + 1, m_objects);
        }
    }

    void presentFields(const Inputs &inputs)
    {
        const Entity &entity = inputs.entity;
        if (m_company) {
            // The whole entry is compared, so any difference in it builds the view anew, while a
            // refresh with an equal entry leaves it as it is. On the first pass the pointer is
            // null and the deletion does nothing.
            if (!m_profile || m_profileEntity != entity) {
                delete m_profile;
                m_profileEntity = entity;
                m_profile = new CompanyProfileView(m_env, entity, inputs.type, onEdit, m_column);
                m_layout->insertWidget(m_layout->indexOf(m_fields), m_profile);
            }
        } else if (m_profile) {
            delete m_profile;
        }
        m_fields->setVisible(!m_company);

        // One field per definition of the type, made again only when the type changes.
        if (inputs.type != m_fieldsType) {
            // Deleting the editors also drops what they display. While writing, nothing stored is
            // lost by that: the loop below opens new editors from the page's working copy.
            qDeleteAll(m_documentFields);
            m_documentFields.clear();
            m_fieldsType = inputs.type;
            const QList<FieldDefinition> definitions = inputs.type ? inputs.type->fields : QList<FieldDefinition>();
            for (const FieldDefinition &definition : definitions) {
                auto *field = new DocumentField(m_env, definition, valueOf(entity.fields, definition.key), m_fields);
                // A copy for the two lambdas. The definition belongs to a local list that is gone
                // when this call returns, while the signals arrive much later.
                const QString key = definition.key;
                connect(field, &DocumentField::valueChanged, this, [this, key](const std::optional<FieldValue> &value) {
                    if (onField)
                        onField(key, value);
                });
                connect(field, &DocumentField::defaultTaken, this, [this, key](const FieldValue &value) {
                    if (onDefault)
                        onDefault(key, value);
                });
                m_fieldsLayout->addWidget(field);
                m_documentFields.append(field);
            }
        }
        for (DocumentField *field : std::as_const(m_documentFields)) {
            const QString &key = field->definition().key;
            if (inputs.writing) {
                // Writing is begun once per field. A refresh caused by the model can come at any
                // moment, and beginning again would put the editor back while the user is in it.
                if (!field->isWriting())
                    field->beginWriting(valueOf(inputs.writing->fields, key));
                // While writing, empty fields show too, as there would otherwise be no way to fill
                // them. Reading hides them again below.
                field->setVisible(true);
                continue;
            }
            if (field->isWriting())
                field->endWriting();
            const auto value = entity.fields.constFind(key);
            // A missing key and an empty value count the same for reading: the field is cleared
            // and hidden.
            const bool shown = value != entity.fields.cend() && !value->isEmpty();
            field->setValue(shown ? std::optional(*value) : std::nullopt);
            field->setVisible(shown);
        }
    }

    Environment m_env;
    WritingBar *m_bar;
    QWidget *m_column;
    QVBoxLayout *m_layout;
    QWidget *m_typeRow;
    QLabel *m_typeSymbol;
    QLabel *m_typeName;
    QLabel *m_title;
    TitleEdit *m_titleEdit;
    QLabel *m_status;
    // What the status line tells of, for its time to move on.
    std::optional<Entity> m_statusEntity;
    SpotImage *m_spot;
    WaitingBanner *m_banner;
    QVBoxLayout *m_sections;
    QWidget *m_fields;
    QVBoxLayout *m_fieldsLayout;
    QList<DocumentField *> m_documentFields;
    // The type the fields were made for; absent before the first entry.
    std::optional<std::optional<EntityType>> m_fieldsType;
    // Guarded pointers, because presentSections() and presentFields() delete these views and then
    // rely on a null pointer to tell that a view is absent.
    QPointer<MetricSection> m_metric;
    QPointer<RoutineSection> m_routine;
    QPointer<EntryObjectsSection> m_objects;
    QPointer<CompanyProfileView> m_profile;
    // The entry the profile view was last made from; meaningful just while there is such a view.
    Entity m_profileEntity;
    bool m_writing = false;
    // Set by present() and read by placeSpot() as well, which also runs on a resize without new
    // inputs.
    bool m_company = false;
};

// MARK: ChangeTypeSheet

// Moves the entry to another type of the workspace, after a preview of which
// filled fields carry over and which go into its notes.
class ChangeTypeSheet : public QDialog
{
public:
    // Takes the entry as a copy, so the sheet keeps describing the entry it was opened for even if
    // the model changes meanwhile. The type itself is changed by the model; the sheet holds just
    // the choice, its preview and an error.
    ChangeTypeSheet(AppModel *app, Entity entity, QWidget *parent)
        : QDialog(parent), m_app(app), m_entity(std::move(entity))
    {
        setObjectName(QStringLiteral("changeTypeSheet"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        // 440 wide, as tall as what it shows.
        column->setSizeConstraint(QLayout::SetFixedSize);
        auto *title = textLabel(QStringLiteral("changeTypeTitle"), brandFont(TextStyle::headline), this);
        // The margins of 24 on both sides are taken off, leaving 392 for the title. Together with
        // the fixed size constraint this is what gives the sheet its width of 440.
        title->setMinimumWidth(440 - 2 * 24);
        title->setText(AppText::tr("Change “%1” to another type").arg(m_entity.title));
        setWindowTitle(title->text());
        column->addWidget(title);
        auto *explanation = textLabel(QStringLiteral("changeTypeExplanation"), brandFont(TextStyle::callout), this);
        explanation->setText(
            AppText::tr("It keeps its history, sources and links. Its content becomes a new version of the new type."));
        setForeground(explanation, Foreground::secondary);
        column->addWidget(explanation);

        auto *pickerRow = new QHBoxLayout;
        pickerRow->setSpacing(8);
        const std::optional<EntityType> current = m_app->entityType(m_entity.typeKey);
        auto *pickerLabel = textLabel(QStringLiteral("typePickerLabel"), brandFont(TextStyle::callout), this);
        pickerLabel->setWordWrap(false);
        // Falls back to the type's key when the workspace no longer knows the type, so the line
        // still says what the entry is changed from.
        pickerLabel->setText(AppText::tr("From %1 to").arg(current ? current->name : m_entity.typeKey));
        pickerRow->addWidget(pickerLabel);
        m_picker = new QComboBox(this);
        m_picker->setObjectName(QStringLiteral("typePicker"));
        m_picker->setFont(brandFont(TextStyle::callout));
        pickerLabel->setBuddy(m_picker);
        // The first entry carries an empty key, which choose() reads as no choice. Going back to
        // it clears the preview and disables the change.
        m_picker->addItem(AppText::tr("Choose…"), QString());
        for (const EntityType &type : offeredTypes())
            m_picker->addItem(symbolIcon(type.symbol), type.name, type.key);
        pickerRow->addWidget(m_picker, 1);
        column->addLayout(pickerRow);

        m_previewBlock = new QWidget(this);
        m_previewBlock->setObjectName(QStringLiteral("typePreview"));
        auto *previewColumn = new QVBoxLayout(m_previewBlock);
        previewColumn->setContentsMargins(0, 0, 0, 0);
        previewColumn->setSpacing(6);
        m_keptRow = symbolLine(QStringLiteral("previewKept"), QStringLiteral("checkmark.circle"), &m_kept, m_previewBlock);
        m_movedRow = symbolLine(QStringLiteral("previewMoved"), QStringLiteral("note.text"), &m_moved, m_previewBlock);
        QLabel *movedSymbol = m_movedRow->findChild<QLabel *>(QStringLiteral("previewMovedSymbol"));
        movedSymbol->setPixmap(symbolIcon(QStringLiteral("note.text"), systemOrange()).pixmap(14, 14));
        QPalette orange = m_moved->palette();
        orange.setColor(QPalette::WindowText, systemOrange());
        m_moved->setPalette(orange);
        QLabel *emptyText = nullptr;
        m_emptyRow = symbolLine(QStringLiteral("previewEmpty"), QStringLiteral("circle.dashed"), &emptyText, m_previewBlock);
        emptyText->setText(AppText::tr("It has no content yet."));
        for (QWidget *row : {m_keptRow, m_movedRow, m_emptyRow})
            previewColumn->addWidget(row);
        column->addWidget(m_previewBlock);

        m_errorRow = symbolLine(QStringLiteral("typeChangeError"), QStringLiteral("exclamationmark.circle.fill"),
            &m_errorText, this);
        m_errorRow->findChild<QLabel *>(QStringLiteral("typeChangeErrorSymbol"))
            ->setPixmap(symbolIcon(QStringLiteral("exclamationmark.circle.fill"), systemRed()).pixmap(14, 14));
        setRed(m_errorText);
        column->addWidget(m_errorRow);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        m_cancel = new QPushButton(AppText::tr("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("changeTypeCancel"));
        m_cancel->setAutoDefault(false);
        m_change = new QPushButton(AppText::tr("Change type"), this);
        m_change->setObjectName(QStringLiteral("changeTypeConfirm"));
        m_change->setDefault(true);
        // Return on a focused Cancel cancels; elsewhere it changes the type.
        pressFocusedButtonOnReturn(this);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_change);
        column->addLayout(buttons);

        // Connected after the picker was filled: adding the first item moves the current index
        // from none to 0 and would otherwise run choose() before the sheet is complete.
        connect(m_picker, &QComboBox::currentIndexChanged, this, [this] { choose(); });
        // Cancelling leaves a running change to finish on its own.
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_change, &QPushButton::clicked, this, [this] { change(); });
        updateView();
    }

    // The workspace's types but the entry's own, by name in the user's
    // file-browser order (equal names keep the workspace's order).
    QList<EntityType> offeredTypes() const
    {
        // The entry's own type is left out, so the picker cannot offer a change that changes
        // nothing.
        QList<EntityType> types;
        for (const EntityType &type : m_app->types())
            if (type.key != m_entity.typeKey)
                types.append(type);
        QCollator collator {QLocale()};
        // Numbers in names compare by value, so "Plan 2" comes before "Plan 10", and case makes no
        // difference.
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(types.begin(), types.end(), [&collator](const EntityType &a, const EntityType &b) {
            return collator.compare(a.name, b.name) < 0;
        });
        return types;
    }

private:
    void choose()
    {
        const QString key = m_picker->currentData().toString();
        m_target = key.isEmpty() ? std::nullopt : std::optional(key);
        // An answer for an earlier choice is dropped when it arrives.
        const quint64 generation = ++m_generation;
        // Preview and error belong to the previous choice. Clearing them before the request starts
        // disables the button, so a type cannot be confirmed on the strength of another type's
        // preview.
        m_preview.reset();
        m_error.reset();
        updateView();
        if (!m_target)
            return;
        // Everything the coroutine needs comes in as a parameter, not as a capture: parameters are
        // kept in the coroutine's frame, whereas captures would sit in the lambda object, which is
        // gone after this statement while the request still runs. The other coroutines started in
        // this way follow the same rule.
        [](QPointer<ChangeTypeSheet> self, AppModel *app, QUuid id, QString target,
            quint64 generation) -> QCoro::Task<> {
            // The inner request writes into this variable by reference. That holds because this
            // coroutine waits for the request, so its frame is still there when the answer comes.
            std::optional<TypeChangePreview> preview;
            // A named request: GCC 12 destroys a temporary inside a co_await twice.
            std::function<QCoro::Task<>()> request = [app, id, target, &preview]() -> QCoro::Task<> {
                preview = co_await app->previewTypeChange(id, target);
            };
            const std::optional<QString> failed = co_await failureOf(std::move(request));
            // Both have to be asked, and the pointer first: the sheet may have been closed, or
            // another type picked in the meantime. Picking B while A is loading raises the number
            // from 1 to 2, so the answer for A is dropped.
            if (!self || self->m_generation != generation)
                co_return;
            if (failed)
                self->m_error = failed;
            else
                self->m_preview = preview;
            self->updateView();
        }(QPointer<ChangeTypeSheet>(this), m_app, m_entity.id, *m_target, generation);
    }

    void change()
    {
        // The change needs a finished preview for the current choice and no change already
        // running. The button's state says the same; this test also covers calls that reach the
        // method while it is out of date.
        if (!m_target || !m_preview || m_isChanging)
            return;
        // Set before the request starts, so a second click cannot send the change twice. It is
        // taken back when the answer comes, which allows another try after a failure.
        m_isChanging = true;
        updateView();
        [](QPointer<ChangeTypeSheet> self, AppModel *app, QUuid id, QString target) -> QCoro::Task<> {
            std::function<QCoro::Task<>()> request = [app, id, target]() -> QCoro::Task<> {
                co_await app->changeEntityType(id, target);
            };
            const std::optional<QString> failed = co_await failureOf(std::move(request));
            if (!self)
                co_return;
            self->m_isChanging = false;
            if (!failed) {
                // Closes the sheet on success. The entry itself is not touched here; the page
                // learns of the new type from the model's signals.
                self->accept();
                co_return;
            }
            self->m_error = failed;
            self->updateView();
        }(QPointer<ChangeTypeSheet>(this), m_app, m_entity.id, *m_target);
    }

    void updateView()
    {
        // Derives the whole view from the choice, preview, error and running flag. Methods that
        // alter one of them call this afterwards, so no widget has to be switched on its own.
        m_previewBlock->setVisible(m_preview.has_value());
        if (m_preview) {
            m_keptRow->setVisible(!m_preview->kept.isEmpty());
            m_kept->setText(AppText::tr("Kept: %1").arg(format::list(m_preview->kept, QLocale())));
            m_movedRow->setVisible(!m_preview->movedToNotes.isEmpty());
            m_moved->setText(AppText::tr("Moved into notes: %1").arg(format::list(m_preview->movedToNotes, QLocale())));
            // With nothing kept and nothing moved, both rows above are hidden, and this one says
            // so instead of leaving an empty block.
            m_emptyRow->setVisible(m_preview->kept.isEmpty() && m_preview->movedToNotes.isEmpty());
        }
        m_errorRow->setVisible(m_error.has_value());
        m_errorText->setText(m_error.value_or(QString()));
        m_change->setEnabled(m_target && m_preview && !m_isChanging);
    }

    AppModel *m_app;
    Entity m_entity;
    // The key of the picked type; empty while the picker stands on "Choose…".
    std::optional<QString> m_target;
    std::optional<TypeChangePreview> m_preview;
    std::optional<QString> m_error;
    bool m_isChanging = false;
    // Raised with each choice in the picker. A preview's answer counts just when it carries the
    // latest number.
    quint64 m_generation = 0;
    QComboBox *m_picker;
    QWidget *m_previewBlock;
    QWidget *m_keptRow;
    QWidget *m_movedRow;
    QWidget *m_emptyRow;
    QLabel *m_kept;
    QLabel *m_moved;
    QWidget *m_errorRow;
    QLabel *m_errorText;
    QPushButton *m_cancel;
    QPushButton *m_change;
};

// MARK: HistoryInspector

// The trailing pane of the page with the entry's version history; empty
// while the page has no entry.
class HistoryInspector : public QWidget
{
public:
    HistoryInspector(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
    {
        setObjectName(QStringLiteral("historyInspector"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    void present(const std::optional<Entity> &entity)
    {
        // The type is looked up here and compared too, so a changed type definition reaches the
        // history even when the entry stayed equal.
        const std::optional<EntityType> type = entity ? m_env.app->entityType(entity->typeKey) : std::nullopt;
        // The page calls this on every refresh, and most of the time nothing differs; returning
        // early spares the history view needless work.
        if (m_view && entity == m_entity && type == m_type)
            return;
        if (!entity && !m_view)
            return;
        m_entity = entity;
        m_type = type;
        // A new copy of the same entry keeps the history and its open rows.
        if (m_view && entity && m_view->entity().id == entity->id) {
            m_view->setEntity(*entity, type);
            return;
        }
        // Reached when the entry is gone or is another one. Deleting clears the guarded pointer,
        // so without an entry the pane stays empty and the next call starts afresh.
        delete m_view;
        if (entity) {
            m_view = new HistoryView(m_env, *entity, type, this);
            m_layout->addWidget(m_view);
        }
    }

    HistoryView *view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The line that parts the pane from the document.
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, 1, height()), brandColor(BrandColor::border, palette()));
    }

private:
    Environment m_env;
    QVBoxLayout *m_layout;
    QPointer<HistoryView> m_view;
    std::optional<Entity> m_entity;
    std::optional<EntityType> m_type;
};


// MARK: Construction

EntityDetailView::EntityDetailView(Environment environment, QUuid id, bool showsHistory, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_app(m_env.app)
    , m_id(id)
    , m_showsHistory(showsHistory)
{
    // Builds the parts first, then wires them, and reads the model last. refresh() uses the
    // document, the inspector, the bar and the callbacks, so it may not run before they exist.
    setObjectName(QStringLiteral("entityDetailView"));
    setProperty("entryID", m_id);
    setProperty("showsHistory", m_showsHistory);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The toolbar: its items sit at the trailing side, as a window's do.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("entryToolbar"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(8, 6, 8, 6);
    auto *items = new ToolbarRow(m_toolbar);
    bar->addWidget(items);
    m_review = plainToolbarButton(QStringLiteral("reviewChanges"), AppText::tr("Review changes"),
        QStringLiteral("checkmark.circle"), m_toolbar);
    m_review->setToolTip(AppText::tr("Review the proposed changes"));
    m_edit = plainToolbarButton(QStringLiteral("editEntry"), AppText::tr("Edit"), QStringLiteral("pencil"), m_toolbar);
    m_edit->setToolTip(AppText::tr("Edit the entry in place. Saving creates a new version."));
    m_revise = plainToolbarButton(QStringLiteral("reviseEntry"), AppText::tr("Revise with Wenlo"),
        QStringLiteral("sparkles"), m_toolbar);
    m_history = plainToolbarButton(QStringLiteral("historyToggle"), AppText::tr("History"),
        QStringLiteral("clock.arrow.circlepath"), m_toolbar);
    m_history->setToolTip(AppText::tr("Show version history"));
    m_history->setCheckable(true);
    m_more = plainToolbarButton(QStringLiteral("moreActions"), AppText::tr("More"), QStringLiteral("ellipsis.circle"),
        m_toolbar);
    m_more->setToolTip(AppText::tr("More actions"));
    m_moreMenu = new QMenu(m_more);
    m_moreMenu->setObjectName(QStringLiteral("moreActionsMenu"));
    m_moreMenu->setToolTipsVisible(true);
    keepMenuInWindow(m_moreMenu, m_more);
    // Opened by hand: a button that holds its menu draws an arrow beside "More".
    connect(m_more, &QToolButton::clicked, this,
        [this] { m_moreMenu->popup(m_more->mapToGlobal(QPoint(0, m_more->height()))); });
    m_visibilityMenu = new QMenu(AppText::tr("Visibility"), m_moreMenu);
    m_visibilityMenu->setObjectName(QStringLiteral("visibilityMenu"));
    for (QToolButton *button : {m_review, m_edit, m_revise, m_history, m_more})
        items->addButton(button);
    column->addWidget(m_toolbar);

    // The body and, at its trailing side, the history inspector.
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("entryHistorySplit"));
    // Neither pane can be dragged down to nothing; together with the minimum widths set below, the
    // handle stops while both are still readable.
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    m_body = new QStackedWidget(m_split);
    m_body->setObjectName(QStringLiteral("entryBody"));
    m_loading = new Spinner(m_body);
    m_loading->setObjectName(QStringLiteral("entryLoading"));
    m_body->addWidget(m_loading);
    m_unavailable = makeUnavailable(AppText::tr("Couldn't load entry"), QStringLiteral("exclamationmark.triangle"),
        m_body, &m_unavailableText);
    m_unavailable->setObjectName(QStringLiteral("entryUnavailable"));
    m_body->addWidget(m_unavailable);
    // Created ahead of the document, which adopts it. The page keeps the pointer to set its state
    // and to reach its buttons.
    m_writingBar = new WritingBar;
    m_document = new EntityDocument(m_env, m_writingBar, m_body);
    m_body->addWidget(m_document);
    m_inspector = new HistoryInspector(m_env, m_split);
    m_inspector->setMinimumWidth(historyMinimum);
    m_inspector->setMaximumWidth(historyMaximum);
    m_split->addWidget(m_body);
    m_split->addWidget(m_inspector);
    m_body->setMinimumWidth(documentMinimum);
    // When the window is resized the document takes the difference, and the history keeps the
    // width it has.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    m_inspector->hide();
    column->addWidget(m_split, 1);

    m_document->onEdit = [this] { startWriting(); };
    m_document->onReview = [this] { openReview(); };
    m_document->onField = [this](const QString &key, const std::optional<FieldValue> &value) {
        storeFieldValue(key, value);
    };
    m_document->onTitle = [this](const QString &title) { storeTitle(title); };
    // A default an editor shows is saved with the entry, yet is no change of its own.
    m_document->onDefault = [this](const QString &key, const FieldValue &value) {
        // The default goes into the working copy and its base alike, so hasChanges() stays false
        // after opening an editor that displays one. The third list remembers which values were
        // defaults, for save() to leave them out of a rename.
        if (!m_writing || !m_writingBase)
            return;
        m_writing->fields.insert(key, value);
        m_writingBase->fields.insert(key, value);
        m_writingDefaults.insert(key, value);
    };

    connect(m_review, &QToolButton::clicked, this, &EntityDetailView::openReview);
    connect(m_edit, &QToolButton::clicked, this, &EntityDetailView::startWriting);
    connect(m_revise, &QToolButton::clicked, this, &EntityDetailView::revise);
    connect(m_history, &QToolButton::clicked, this, &EntityDetailView::toggleHistory);
    connect(m_writingBar->cancel, &QPushButton::clicked, this, &EntityDetailView::cancelWriting);
    connect(m_writingBar->sendForReview, &QPushButton::clicked, this, [this] { save(true); });
    // The meaning of the main button follows the account at the moment of the click: it publishes
    // for those who may save directly and asks for review for the others.
    connect(m_writingBar->main, &QPushButton::clicked, this, [this] { save(!canSaveDirectly()); });

    AppModel *app = m_env.app;
    // One handler serves these signals, as refresh() reads everything again anyway. The scheduling
    // folds several of them into one pass.
    for (auto signal : {&AppModel::latestChanged, &AppModel::entitiesChanged, &AppModel::typesChanged,
             &AppModel::phaseChanged})
        connect(app, signal, this, &EntityDetailView::scheduleRefresh);
    if (m_env.conversation)
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &EntityDetailView::scheduleRefresh);
    whenWorkspaceLeft(app, this, [this] { keepWritingOfLeftWorkspace(); });
    // First whatever the model already has, so a known entry is shown without waiting, then the
    // request for the full one. Without a known entry this first pass shows the spinner.
    refresh();
    load();
}

EntityDetailView::~EntityDetailView()
{
    // While the page is whole: what is being typed goes with the save on
    // leaving, and the focus leaving it later changes nothing.
    commitTypedEdit(this);
    // Has to follow the commit above, because it decides from the working copy whether there is
    // anything to send.
    saveOnLeave();
}

// MARK: Reading

std::optional<Entity> EntityDetailView::entity() const
{
    // The separately held latest copy wins over the one in the list. The list serves as a
    // fallback, for instance until the page's own request has been answered; if neither has the
    // id, the page shows its spinner or the load error.
    const AppModel &app = *m_env.app;
    const auto latest = app.latest().constFind(m_id);
    if (latest != app.latest().cend())
        return *latest;
    for (const Entity &listed : app.entities())
        if (listed.id == m_id)
            return listed;
    return std::nullopt;
}

bool EntityDetailView::isViewer() const
{
    const std::optional<Account> account = m_env.app->account();
    // Without an account the person counts as a viewer, so the actions for changing the entry stay
    // hidden until it is known who is signed in.
    return !account || account->role == Role::viewer;
}

bool EntityDetailView::canReview() const
{
    const std::optional<Account> account = m_env.app->account();
    return account && isAdminOrOwner(account->role);
}

bool EntityDetailView::canSaveDirectly() const
{
    const std::optional<Account> account = m_env.app->account();
    return account && accountCanSaveDirectly(*account);
}

void EntityDetailView::load()
{
    // The page's id never changes: a new entry gets a new page. So the
    // load's key is the page itself.
    [](QPointer<EntityDetailView> self, AppModel *app, QUuid id) -> QCoro::Task<> {
        std::function<QCoro::Task<>()> request = [app, id]() -> QCoro::Task<> {
            co_await app->loadEntity(id);
        };
        const std::optional<QString> failed = co_await failureOf(std::move(request));
        if (!self || !failed)
            co_return;
        // Success changes nothing here; the page follows the model's signals for that. The error
        // is kept, yet refresh() shows it just as long as the model has no copy of the entry at
        // all.
        self->m_loadError = failed;
        self->refresh();
    }(QPointer<EntityDetailView>(this), m_env.app, m_id);
}

void EntityDetailView::scheduleRefresh()
{
    // Several signals in one turn of the event loop lead to one refresh: the first sets the flag
    // and starts the timer, the others return here. The delay also keeps the page from rebuilding
    // in the middle of the model's own signal, and the timer is dropped if the page is destroyed
    // first.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void EntityDetailView::refresh()
{
    // Reads the entry once and uses this copy for all parts, so document, history and toolbar
    // agree with each other within one pass.
    const std::optional<Entity> entity = this->entity();
    if (!entity) {
        m_unavailableText->setText(m_loadError.value_or(QString()));
        m_body->setCurrentWidget(m_loadError ? m_unavailable : m_loading);
    } else {
        EntityDocument::Inputs inputs;
        inputs.entity = *entity;
        inputs.type = m_env.app->entityType(entity->typeKey);
        // Kept when the type can no longer be found, as happens once the model serves another
        // workspace. The notices of unsaved writing need this last known order of the fields.
        if (inputs.type)
            m_shownFields = inputs.type->fields;
        inputs.canReview = canReview();
        // Points into the page's own working copy and is meant for this one call; the document
        // takes what it needs and keeps no pointer.
        inputs.writing = m_writing ? &*m_writing : nullptr;
        inputs.canRename = canSaveDirectly();
        m_document->present(inputs);
        m_body->setCurrentWidget(m_document);
        setWindowTitle(entity->title);
    }
    m_inspector->present(entity);
    m_inspector->setVisible(m_showsHistory && m_isShowingHistory);
    refreshToolbar(entity);
    refreshWritingBar();
    // An entry that has disappeared from the model has nothing left to review, so a sheet still
    // open for it is closed.
    if (m_reviewSheet && !entity)
        m_reviewSheet->close();
}

// MARK: Toolbar

void EntityDetailView::refreshToolbar(const std::optional<Entity> &entity)
{
    // Runs with each refresh and works from the given entry alone. Without an entry the toolbar is
    // hidden and its menus are left as they were.
    m_toolbar->setVisible(entity.has_value());
    if (!entity)
        return;
    const bool viewer = isViewer();
    const bool archived = entity->status == EntityStatus::archived;
    m_review->setVisible(entity->hasPendingChanges && canReview());
    m_edit->setVisible(!viewer && !m_writing);
    // Archived entries keep the button in view but disabled, whereas viewers, and anyone already
    // writing, do not see it.
    m_edit->setEnabled(!archived);
    // Revising is offered just where the page has a history and both the conversation and the
    // monitor are there. Whether it can be pressed is decided separately, by whether the
    // conversation can send now.
    const bool offersRevision = m_showsHistory && m_env.conversation && m_env.claude;
    m_revise->setVisible(!viewer && !m_writing && offersRevision);
    const bool canSend = m_env.conversation && m_env.conversation->canSend();
    m_revise->setEnabled(!archived && canSend);
    m_revise->setToolTip(canSend ? AppText::tr("Wenlo reads it, asks what has changed and drafts a new version for review")
                                 : AppText::tr("Wenlo is still replying"));
    m_history->setVisible(m_showsHistory);
    m_history->setChecked(m_isShowingHistory);
    m_more->setVisible(!viewer);

    // The menu is built afresh, so it always shows the entry as the model holds it.
    m_moreMenu->clear();
    QAction *verify = m_moreMenu->addAction(symbolIcon(QStringLiteral("checkmark.seal")),
        AppText::tr("Confirm it's still accurate"));
    verify->setObjectName(QStringLiteral("verifyEntryItem"));
    verify->setToolTip(AppText::tr(
        "Nothing changes in the entry; Wenlo notes who checked it and when, and asks again in 90 days."));
    AppModel *app = m_env.app;
    const QUuid id = m_id;
    // The model is the context and the id a copy, so the request does not depend on the page. This
    // menu item itself is replaced at the next refresh, possibly while the request still runs.
    connect(verify, &QAction::triggered, app, [app, id] {
        app->perform([app, id]() -> QCoro::Task<> { co_await app->verifyEntity(id); });
    });

    const std::optional<Account> account = app->account();
    // The submenu outlives the clearing of the menu that holds it.
    m_visibilityMenu->clear();
    // The groups are children of the submenu, and clearing a menu removes its actions but not such
    // children. Without this a further empty group would remain after every refresh.
    qDeleteAll(m_visibilityMenu->findChildren<QActionGroup *>());
    if (account && account->role != Role::viewer) {
        QMenu *visibility = m_visibilityMenu;
        m_moreMenu->addMenu(visibility);
        auto *group = new QActionGroup(visibility);
        // Admins and owners choose up to their own clearance; other members are offered choices up
        // to internal, whatever clearance they hold.
        const Sensitivity level = isAdminOrOwner(account->role) ? account->clearance : Sensitivity::internal;
        const std::optional<EntityType> type = app->entityType(entity->typeKey);
        const EntryVisibility current = visibilityOf(*entity);
        // An entry whose type is not known is treated as one that is no singleton.
        for (EntryVisibility choice : entryVisibilityChoices(level, !type || !type->isSingleton)) {
            QAction *item = visibility->addAction(symbolIcon(entryVisibilitySymbolName(choice)),
                entryVisibilityTitle(choice));
            item->setObjectName(QStringLiteral("visibility-") + wireString(choice));
            item->setCheckable(true);
            item->setChecked(choice == current);
            group->addAction(item);
            // Picking the current choice again sends nothing. `current` was taken when the menu
            // was built, and the menu is built anew whenever the entry changes.
            connect(item, &QAction::triggered, this, [this, choice, current] {
                if (choice != current)
                    setVisibility(choice, false);
                // The choice shows once the model holds it: a refusal or a
                // cancelled confirmation leaves the current one checked.
                scheduleRefresh();
            });
        }
    }
    if (canSaveDirectly()) {
        QAction *change = m_moreMenu->addAction(symbolIcon(QStringLiteral("arrow.left.arrow.right")),
            AppText::tr("Change type…"));
        change->setObjectName(QStringLiteral("changeTypeItem"));
        change->setToolTip(entity->hasPendingChanges
                ? AppText::tr("Review the waiting changes first")
                : AppText::tr("Make this entry another kind, e.g. a policy into a playbook"));
        // Disabled in two cases: the entry is archived, or a change is waiting. The tooltip names
        // the second one, as the user can settle that first.
        change->setEnabled(!archived && !entity->hasPendingChanges);
        connect(change, &QAction::triggered, this, &EntityDetailView::openChangeType);
        m_moreMenu->addSeparator();
        // Decided when the menu is built, so the item does what its label says: "Restore" for an
        // archived entry sets active, "Archive" sets archived.
        const EntityStatus next = archived ? EntityStatus::active : EntityStatus::archived;
        QAction *status = archived
            ? m_moreMenu->addAction(symbolIcon(QStringLiteral("arrow.uturn.backward")), AppText::tr("Restore"))
            : m_moreMenu->addAction(symbolIcon(QStringLiteral("archivebox")), AppText::tr("Archive"));
        status->setObjectName(archived ? QStringLiteral("restoreItem") : QStringLiteral("archiveItem"));
        connect(status, &QAction::triggered, app, [app, id, next] {
            app->perform([app, id, next]() -> QCoro::Task<> {
                EntityPatch patch;
                patch.status = next;
                co_await app->updateEntity(id, patch);
            });
        });
    }
}

void EntityDetailView::openReview()
{
    const std::optional<Entity> entity = this->entity();
    // An entry that is gone has nothing to open, and a sheet that is already open is not joined by
    // a second one.
    if (!entity || m_reviewSheet)
        return;
    auto *sheet = new ReviewSheet(m_env, *entity, m_env.app->entityType(entity->typeKey), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_reviewSheet = sheet;
    sheet->open();
}

void EntityDetailView::openChangeType()
{
    const std::optional<Entity> entity = this->entity();
    if (!entity || m_changeTypeSheet)
        return;
    auto *sheet = new ChangeTypeSheet(m_env.app, *entity, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_changeTypeSheet = sheet;
    sheet->open();
}

void EntityDetailView::setShowingHistory(bool showing)
{
    // Without history the page has no inspector to show.
    if (!m_showsHistory || showing == m_isShowingHistory)
        return;
    // The member decides, not the button: refresh() sets both the pane and the button from it, so
    // it has to be right before either is touched.
    m_isShowingHistory = showing;
    m_inspector->setVisible(showing);
    if (showing) {
        // Opens the pane at its standard width and gives the document the rest. With a splitter
        // 1001 wide and a handle of 1 there are 1000 to share: 680 for the document and 320 for
        // the history. The lower bound of 0 covers a splitter that is still narrower than the
        // pane.
        const int total = m_split->width() - m_split->handleWidth();
        m_split->setSizes({qMax(0, total - historyWidth), historyWidth});
    }
    // A click has already flipped the button by itself, while a call from elsewhere has not;
    // setting it here makes both agree. Setting it from code emits no click, so this does not
    // toggle again.
    m_history->setChecked(showing);
}

void EntityDetailView::toggleHistory()
{
    setShowingHistory(!m_isShowingHistory);
}

QWidget *EntityDetailView::historyPane() const
{
    return m_inspector;
}

void EntityDetailView::revise()
{
    const std::optional<Entity> entity = this->entity();
    if (!entity || !m_env.claude || !m_env.conversation)
        return;
    // Two texts are prepared: the prompt with the entry and its type, and a title to be shown for
    // it. Both are finished strings, so the talk can start later without reading the entry again.
    const QString prompt = Onboarding::newVersionPrompt(*entity, m_env.app->entityType(entity->typeKey));
    const QString shown = Onboarding::newVersionTitle(*entity);
    // The consent prompt may run this later; it holds models, never the page,
    // and starts nothing once the entry's workspace was left.
    startGuidedTalkWhenAllowed(m_env, prompt, shown);
}

// MARK: Visibility

void EntityDetailView::setVisibility(EntryVisibility visibility, bool confirmed)
{
    // Without `confirmed`, a step that would share private content from an account that cannot
    // publish first goes to the confirmation, whose button calls this again with the flag set.
    // Other changes go straight to the model.
    const std::optional<Entity> entity = this->entity();
    if (!entity)
        return;
    // Four things together lead to the question: the new choice is wider than "only me", the entry
    // is private now, the account needs review, and the user has not agreed yet. An admin opening
    // the same entry is not asked.
    if (visibility != EntryVisibility::onlyMe && entity->isPrivate && !canSaveDirectly() && !confirmed) {
        confirmShare(visibility);
        return;
    }
    // The patch carries just what the choice requires, so a value that already fits is not sent.
    // Opening a restricted private entry to the company sets both the sensitivity and the private
    // flag; for one that is neither, the patch stays empty.
    EntityPatch patch;
    switch (visibility) {
    case EntryVisibility::company:
        // Just the restricted level is lowered. Another level already fits this choice and is kept
        // as it is.
        if (entity->sensitivity == Sensitivity::restricted)
            patch.sensitivity = Sensitivity::internal;
        if (entity->isPrivate)
            patch.isPrivate = false;
        break;
    case EntryVisibility::admins:
        patch.sensitivity = Sensitivity::restricted;
        if (entity->isPrivate)
            patch.isPrivate = false;
        break;
    case EntryVisibility::onlyMe:
        // The sensitivity is left alone, so it is still there when the entry is shared again
        // later.
        patch.isPrivate = true;
        break;
    }
    // The request belongs to the model, not to the page, and goes on when the page closes. Whether
    // the choice was "only me" is passed along, since a refusal means something different in that
    // case and gets its own text.
    [](QPointer<AppModel> app, QUuid id, EntityPatch patch, bool onlyMe) -> QCoro::Task<> {
        std::optional<QString> failed;
        try {
            co_await app->updateEntity(id, patch);
        } catch (const WenloError &error) {
            if (error.isForbidden())
                failed = onlyMe
                    ? AppText::tr("Only the person responsible for this entry can make it visible to themselves only.")
                    : AppText::tr("Only admins and owners can change who can see this entry.");
            else
                failed = failureText(std::current_exception());
        } catch (...) {
            failed = failureText(std::current_exception());
        }
        // The model can be gone by the time the answer comes, and then there is no one left to
        // tell. Otherwise a failure becomes its action error, and success asks it to bring the
        // coverage up to date.
        if (!app)
            co_return;
        if (failed)
            app->setActionError(failed);
        else
            app->refreshCoverage();
    }(QPointer<AppModel>(m_env.app), m_id, std::move(patch), visibility == EntryVisibility::onlyMe);
}

void EntityDetailView::confirmShare(EntryVisibility visibility)
{
    // One question at a time: a second choice made while the box is open is ignored, and the
    // visibility of the first one stands.
    if (m_shareConfirmation)
        return;
    const Confirmation confirmation = makeConfirmation(QStringLiteral("shareConfirmation"),
        AppText::tr("Send it for review?"),
        AppText::tr(
            "Your company reviews changes before they're shared. The content goes in as a new version for an admin to "
            "approve; until then others see the entry but not its content. Your private versions stay yours."),
        AppText::tr("Send for review"), ButtonTone::accent, this);
    QMessageBox *dialog = confirmation.box;
    QPushButton *send = confirmation.action;
    send->setObjectName(QStringLiteral("shareSend"));
    confirmation.cancel->setObjectName(QStringLiteral("shareCancel"));
    // The page is the connection's context, so nothing is sent if it goes away first. The choice
    // is held in the lambda, as the box itself does not know it.
    connect(send, &QPushButton::clicked, this, [this, visibility] { setVisibility(visibility, true); });
    m_shareConfirmation = dialog;
    dialog->open();
}

// MARK: Writing in place

bool EntityDetailView::fieldsChanged() const
{
    // Compares the trimmed forms of both copies, the same forms that decide elsewhere what counts
    // as unsaved. Without a working copy the answer is no, even if an old base is still there.
    return m_writing && m_writingBase && m_writing->trimmedFields() != m_writingBase->trimmedFields();
}

bool EntityDetailView::hasChanges() const
{
    return m_writing && m_writingBase && (fieldsChanged() || m_writing->trimmedTitle() != m_writingBase->trimmedTitle());
}

bool EntityDetailView::renameOnly() const
{
    // True for a changed title with unchanged fields. Changing one field as well makes it false,
    // and the save then counts as new content.
    return hasChanges() && !fieldsChanged();
}

bool EntityDetailView::publishesAtOnce() const
{
    // A private entry publishes its owner's changes without review, so any account counts there.
    // For a shared one it depends on whether the account may save directly; without an entry the
    // answer is no.
    const std::optional<Entity> entity = this->entity();
    if (!entity)
        return false;
    return canSaveDirectly() || entity->isPrivate;
}

QString EntityDetailView::versionLabel() const
{
    const std::optional<Entity> entity = this->entity();
    // The next number is the current one plus one: version 3 gives "version 4", and an entry
    // without a version gives "version 1". With a change already waiting the next number is not
    // settled, so the label names none.
    if (entity && !entity->hasPendingChanges)
        return AppText::tr("version %1").arg(entity->version.value_or(0) + 1);
    return AppText::tr("a new version");
}

void EntityDetailView::startWriting()
{
    // Fetches the editable copy before the page changes at all; until it arrives the entry goes on
    // being shown for reading. The error of an earlier attempt goes away at once.
    m_writingError.reset();
    const quint64 generation = ++m_writingGeneration;
    [](QPointer<EntityDetailView> self, AppModel *app, QUuid id, quint64 generation) -> QCoro::Task<> {
        std::optional<EntityDraft> draft;
        std::function<QCoro::Task<>()> request = [app, id, &draft]() -> QCoro::Task<> {
            draft = co_await app->loadEntryForEditing(id);
        };
        std::optional<QString> failed = co_await failureOf(std::move(request));
        if (failed) {
            // The page may be gone; the library still tells.
            app->setActionError(failed);
            co_return;
        }
        // The answer is dropped if the page is gone, if Edit was pressed again or writing was
        // cancelled since, or if writing is already under way. The last case protects typed text
        // from being replaced by a fresh copy.
        if (!self || self->m_writingGeneration != generation || self->m_writing)
            co_return;
        // Both copies start out equal; from here on typing changes just the first, and the
        // difference between them is what there is to save. The defaults are cleared before the
        // refresh, which opens the editors that may report new ones.
        self->m_writing = draft;
        self->m_writingBase = draft;
        self->m_writingDefaults.clear();
        self->refresh();
        // After the refresh, because the title editor has to be visible to take the focus.
        self->m_document->focusFirstEditor();
    }(QPointer<EntityDetailView>(this), m_env.app, m_id, generation);
}

void EntityDetailView::cancelWriting()
{
    // A running save cannot be called back, so writing stays open until its answer comes. The bar
    // disables its button for the same time.
    if (m_isSavingWriting)
        return;
    // Raising the number also drops a copy that is still being fetched, which would otherwise open
    // writing after the cancel. The base may stay behind: the methods that use it ask for the
    // working copy as well.
    ++m_writingGeneration;
    m_writing.reset();
    m_writingError.reset();
    refresh();
}

void EntityDetailView::storeFieldValue(const QString &key, const std::optional<FieldValue> &value)
{
    if (!m_writing)
        return;
    // No value means the field was emptied. Its key is removed instead of keeping an empty value,
    // so clearing a field that was absent at the start leaves no trace in the comparison.
    if (value)
        m_writing->fields.insert(key, *value);
    else
        m_writing->fields.remove(key);
    // Just the bar is updated, as the editor already shows the value. This is where the buttons
    // become enabled with the first change and disabled again when it is undone.
    refreshWritingBar();
}

void EntityDetailView::storeTitle(const QString &title)
{
    if (!m_writing)
        return;
    m_writing->title = title;
    refreshWritingBar();
}

void EntityDetailView::refreshWritingBar()
{
    // Gathers the state afresh from the copies, the account and the entry, so the bar cannot drift
    // from them. It runs while not writing too, when the bar is hidden.
    WritingBar::State state;
    state.renameOnly = renameOnly();
    state.publishesAtOnce = publishesAtOnce();
    state.canSaveDirectly = canSaveDirectly();
    state.hasChanges = hasChanges();
    state.isSaving = m_isSavingWriting;
    state.versionLabel = versionLabel();
    state.error = m_writingError;
    m_writingBar->setState(state);
}

void EntityDetailView::showSavingState()
{
    // Called when a save starts and when it fails, so editors and buttons are locked and released
    // together.
    m_document->setReadOnly(m_isSavingWriting);
    refreshWritingBar();
}

void EntityDetailView::save(bool forReview)
{
    // Brings in the value of an editor that still has the focus. It has to happen before the copy
    // is taken below, or the last thing typed would be missing from the save.
    commitTypedEdit(this);
    if (!m_writing || m_isSavingWriting)
        return;
    // Without the type there are no rules to check the fields against, so nothing is sent and
    // writing simply goes on.
    const std::optional<EntityType> type = m_env.app->entityType(m_writing->typeKey);
    if (!type)
        return;
    // Two versions are made from here on: this one is checked and later compared with what the
    // user has by then, the other is what the server gets.
    EntityDraft copy = *m_writing;
    copy.forReview = forReview;
    // A rename leaves the content as stored, shown defaults too.
    EntityDraft sent = copy;
    // For a pure rename, defaults that editors merely displayed are taken out again, provided they
    // still have the displayed value. If an editor showed "monthly" for a field the entry never
    // had, the rename is sent without that field and the stored content stays the same. With a
    // changed field the defaults stay in and are saved along.
    if (!fieldsChanged())
        for (auto shown = m_writingDefaults.cbegin(); shown != m_writingDefaults.cend(); ++shown)
            if (const auto field = sent.fields.constFind(shown.key()); field != sent.fields.cend() && *field == *shown)
                sent.fields.remove(shown.key());
    // Nothing to save ends writing without a request, the same outcome as a cancel.
    if (!hasChanges()) {
        ++m_writingGeneration;
        m_writing.reset();
        refresh();
        return;
    }
    // The check runs before anything is locked or sent. The messages are joined into the bar's one
    // error line, and the user goes on from the same working copy.
    const QList<FieldIssue> issues = entityTypeValidate(*type, copy);
    if (!issues.isEmpty()) {
        QStringList messages;
        for (const FieldIssue &issue : issues)
            messages << issue.message;
        m_writingError = messages.join(u' ');
        refreshWritingBar();
        return;
    }
    // Has to be set before the coroutine is called: that one runs at once up to its first wait,
    // and a second save or leaving the page must already see that the changes are on their way.
    m_isSavingWriting = true;
    showSavingState();
    const quint64 generation = m_writingGeneration;
    // Should the workspace be left while the save runs, what the server did
    // not take is told over the window, which outlives the page.
    const EntityDraft base = m_writingBase.value_or(copy);
    const QString renamed = renamedText(copy.trimmedTitle(), base.trimmedTitle());
    // The new title comes first, then the changed fields in the order shown. An empty part is
    // removed, so a change of fields alone does not begin with a blank line.
    QStringList written {unsavedFieldsText(copy.trimmedFields(), base.trimmedFields(), m_shownFields)};
    if (!renamed.isEmpty())
        written.prepend(renamed);
    written.removeAll(QString());
    const UnsentWriting unsent {base.trimmedTitle(), written.join(QStringLiteral("\n\n")), renamed, window()};
    [](QPointer<EntityDetailView> self, QPointer<AppModel> app, EntityDraft copy, EntityDraft sent,
        quint64 generation, UnsentWriting unsent) -> QCoro::Task<> {
        // Stays empty when the save went through, and also when a left workspace was already told
        // over the window. In both cases writing ends below; just a failure that is still to be
        // shown keeps it open.
        std::optional<QString> failed;
        try {
            co_await app->saveDraft(sent);
        } catch (...) {
            failed = tellUnsent(std::current_exception(), unsent);
        }
        if (!self) {
            // The page went while its save ran: the changes were sent once,
            // by this save; a failure must not vanish with the page.
            if (failed && app)
                app->setActionError(failed);
            co_return;
        }
        // A different number means that writing was ended or begun anew in the meantime, and this
        // answer no longer concerns what the page shows.
        if (self->m_writingGeneration != generation)
            co_return;
        self->m_isSavingWriting = false;
        // The working copy stays as it is and the editors are released, so the user can correct it
        // or simply try again.
        if (failed) {
            self->m_writingError = failed;
            self->showSavingState();
            co_return;
        }
        self->m_writingError.reset();
        self->m_document->setReadOnly(false);
        // The editors take no typing while a save runs; should a change
        // still have come in, writing goes on from what was saved.
        const EntityDraft &now = *self->m_writing;
        if (now.trimmedFields() != copy.trimmedFields() || now.trimmedTitle() != copy.trimmedTitle()) {
            // What was saved becomes the new starting point, so just the later change still counts
            // as unsaved.
            self->m_writingBase = copy;
            self->refresh();
            co_return;
        }
        // The usual end: the copy is dropped before the refresh, which then shows the entry for
        // reading as the model holds it.
        ++self->m_writingGeneration;
        self->m_writing.reset();
        self->refresh();
    }(QPointer<EntityDetailView>(this), QPointer<AppModel>(m_env.app), std::move(copy), std::move(sent), generation,
        unsent);
}

void EntityDetailView::saveOnLeave()
{
    // A running save already carries the changes: sending them again would
    // submit them twice.
    if (!m_writing || !m_writingBase || !hasChanges() || m_isSavingWriting || !m_app)
        return;
    // Leaving is no decision to publish, so the changes go in for review, even from an account
    // that could publish them.
    EntityDraft copy = *m_writing;
    copy.forReview = true;
    // The title goes back to the one writing started with, so a rename nobody confirmed is not
    // sent. With just the title changed nothing differs any more, and the next test ends without a
    // save; with a changed field, that field is sent under the old title.
    copy.title = m_writingBase->title;
    if (copy.trimmedFields() == m_writingBase->trimmedFields())
        return;
    // The page is gone by the time the save ends: should the workspace be
    // left before the server read it, the window tells what was lost.
    const UnsentWriting unsent {m_writingBase->trimmedTitle(),
        unsavedFieldsText(copy.trimmedFields(), m_writingBase->trimmedFields(), m_shownFields), {}, window()};
    // Takes no pointer to the page, which is being destroyed. A failure goes to the model's action
    // error if the model is still there.
    [](QPointer<AppModel> app, EntityDraft copy, UnsentWriting unsent) -> QCoro::Task<> {
        std::optional<QString> failed;
        try {
            co_await app->saveDraft(std::move(copy));
        } catch (...) {
            failed = tellUnsent(std::current_exception(), unsent);
        }
        if (failed && app)
            app->setActionError(failed);
    }(m_app, std::move(copy), unsent);
}

void EntityDetailView::keepWritingOfLeftWorkspace()
{
    // By now the model serves the next workspace (or none): the save on
    // leaving would send this entry's changes there and fail. They are kept
    // for the person to copy, and said not to be saved.
    if (!m_writing || !m_writingBase || m_isSavingWriting)
        return;
    // Taking both copies out leaves the page with nothing to save, so the save on leaving, which
    // follows when the page is destroyed, finds no changes and sends nothing.
    const EntityDraft writing = *std::exchange(m_writing, std::nullopt);
    const EntityDraft base = *std::exchange(m_writingBase, std::nullopt);
    ++m_writingGeneration;
    const FieldValues fields = writing.trimmedFields();
    const FieldValues before = base.trimmedFields();
    // A rename alone is never saved on leaving.
    if (fields == before) {
        // Even with nothing to tell, the page still stands in writing mode; the refresh brings it
        // back to reading.
        scheduleRefresh();
        return;
    }
    // What was typed, field by field in the order last shown (the model
    // holds the next workspace's types by now).
    showUnsavedWriting(
        base.trimmedTitle(), leftWorkspaceReason(), unsavedFieldsText(fields, before, m_shownFields), window());
    scheduleRefresh();
}

// MARK: Keys

bool EntityDetailView::event(QEvent *event)
{
    // While writing, Escape and Ctrl+S belong to the writing bar, before any
    // shortcut of the window around the page.
    if (event->type() == QEvent::ShortcutOverride && m_writing) {
        // Qt asks with this event before it runs a shortcut. Accepting it makes the key arrive as
        // an ordinary key press, which keyPressEvent() then handles. Ctrl has to be the one
        // modifier: Ctrl+Shift+S is left to the window.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void EntityDetailView::keyPressEvent(QKeyEvent *event)
{
    // Keys arrive here when the focused child has not used them itself. Outside of writing both
    // keys pass on to the base class.
    if (m_writing && event->key() == Qt::Key_Escape) {
        // Through the button: while it is disabled (a save runs) nothing happens.
        m_writingBar->cancel->animateClick();
        return;
    }
    if (m_writing && event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        // What is being typed first, so a number that is the only change
        // enables the button.
        commitTypedEdit(this);
        // Clicking the button instead of calling save() keeps its rules: while it is disabled,
        // because nothing changed or a save runs, the shortcut does nothing.
        m_writingBar->main->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace wenlo
