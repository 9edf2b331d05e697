/*
 * Builds the picker and keeps it in step with its state: the path, the items of the level shown,
 * the choice, and whether a load or a save is running. A change of path goes through setPath(),
 * which redraws the path bar and calls load(); the answer replaces the rows, and refresh() then
 * brings ticks, states and texts in line with the members. The choice is kept apart from the rows,
 * so it outlives a change of level and reaches the model only through save(). The coroutines hold
 * the widget by QPointer, since it may be deleted while they wait.
 */
#include "Sources/FolderPicker.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Sources/SourcesText.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

// What the picker says per kind; a kind without a row of its own is a file store.
struct KindTexts {
    // Stands under the title for as long as the picker is open.
    QString explanation;
    // Heading of the failed state; the reason itself comes from m_error.
    QString loadFailed;
    // Takes the place of the list of names in the footer while nothing is ticked.
    QString nothingChosen;
    // Serves as both the text and the accessible name of the save button.
    QString save;
};

// The texts are returned by position, so their order must follow the fields of KindTexts: all four
// are strings, and a swap would still compile.
KindTexts kindTexts(const QString &kind)
{
    if (kind == u"fiken")
        return {AppText::tr("Wenlo reads its customers, suppliers, products, invoices and credit notes. It never "
                            "changes anything."),
            AppText::tr("Couldn't load companies"), AppText::tr("No company chosen"), AppText::tr("Sync this company")};
    if (kind == u"mystore")
        return {AppText::tr("Wenlo reads its customers, products, orders and order lines. It never changes anything."),
            AppText::tr("Couldn't load shops"), AppText::tr("No shop chosen"), AppText::tr("Sync this shop")};
    if (kind == u"gmail")
        return {AppText::tr("Wenlo reads your conversations under these labels from the last two weeks, then new ones "
                            "as they arrive, and drafts what's worth keeping by itself. Newsletters and notifications "
                            "are left out. Only you can see them and what Wenlo drafts, and it forgets an email's text "
                            "once it's been drafted from or skipped."),
            AppText::tr("Couldn't load labels"), AppText::tr("No labels chosen"), AppText::tr("Sync these labels")};
    return {AppText::tr("Wenlo reads Google Docs, Slides, Sheets and text files in these folders and their subfolders, "
                        "and drafts from new and changed ones by itself. Only you see them in Wenlo, and what it "
                        "drafts from them stays private to you until you accept it."),
        AppText::tr("Couldn't load folders"), AppText::tr("No folders chosen"), AppText::tr("Sync these folders")};
}

// Accounting and shop tools sync one company or shop.
bool choosesOne(const QString &kind)
{
    // Here setTicked() replaces the earlier choice instead of adding to it.
    return kind == u"fiken" || kind == u"mystore";
}

// Only a file store's symbol depends on the level: a drive at the top, a folder below it.
QString itemSymbol(const QString &kind, bool atTop)
{
    if (kind == u"mystore")
        return QStringLiteral("storefront");
    if (kind == u"fiken")
        return QStringLiteral("building.2");
    if (kind == u"gmail")
        return QStringLiteral("tag");
    return atTop ? QStringLiteral("externaldrive") : QStringLiteral("folder");
}

// Which item a row's checkbox ticks.
constexpr char folderIDProperty[] = "folderID";

bool holds(const QList<SourceFolder> &items, const QString &id)
{
    // Compares ids alone, so an item whose name has changed since it was chosen still counts as
    // the same one.
    return std::any_of(items.cbegin(), items.cend(), [&](const SourceFolder &item) { return item.id == id; });
}

} // namespace

FolderPicker::FolderPicker(Environment environment, QUuid connectionID, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_connectionID(connectionID)
{
    setObjectName(QStringLiteral("folderPicker"));
    setFixedSize(520, 480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("folderPickerTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::headline));
    header->addWidget(m_title);
    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("folderPickerExplanation"));
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    m_explanation->setFont(brandFont(TextStyle::callout));
    setForeground(m_explanation, Foreground::secondary);
    header->addWidget(m_explanation);
    m_pathBar = new QWidget(this);
    m_pathBar->setObjectName(QStringLiteral("folderPickerPath"));
    m_pathLayout = new QHBoxLayout(m_pathBar);
    m_pathLayout->setContentsMargins(0, 0, 0, 0);
    m_pathLayout->setSpacing(4);
    header->addWidget(m_pathBar);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    // The list, with its loading, failed and empty states over it.
    auto *listArea = new QWidget(this);
    // The grid has a single cell that the list and its three states share, so they lie on top of
    // each other and refresh() decides which of the states is visible.
    auto *stack = new QGridLayout(listArea);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(listArea);
    scroll->setObjectName(QStringLiteral("folderPickerList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(16, 8, 12, 8);
    m_rowsLayout->setSpacing(2);
    // This stretch keeps a short list at the top. It stays the last item of the layout for good:
    // rebuildRows() clears and inserts only in front of it.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rows);
    stack->addWidget(scroll, 0, 0);
    // Title and message start empty because they depend on the kind and the error; refresh() fills
    // them in.
    m_failed = new UnavailableState(QStringLiteral("exclamationmark.triangle"), QString(), QString(), listArea);
    m_failed->setObjectName(QStringLiteral("folderPickerFailed"));
    stack->addWidget(m_failed, 0, 0);
    m_empty = new UnavailableState(QStringLiteral("folder"), AppText::tr("No folders here"),
        AppText::tr("Tick this folder one level up to sync what's in it."), listArea);
    m_empty->setObjectName(QStringLiteral("folderPickerEmpty"));
    stack->addWidget(m_empty, 0, 0);
    m_loading = new Spinner(listArea);
    m_loading->setObjectName(QStringLiteral("folderPickerLoading"));
    m_loading->setFixedSize(20, 20);
    stack->addWidget(m_loading, 0, 0, Qt::AlignCenter);
    column->addWidget(listArea, 1);
    column->addWidget(makeDivider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(10);
    m_summary = new ClampedLabel(QString(), 2, this);
    m_summary->setObjectName(QStringLiteral("folderPickerSummary"));
    m_summary->setFont(brandFont(TextStyle::callout));
    setForeground(m_summary, Foreground::secondary);
    footer->addWidget(m_summary, 1);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("folderPickerCancel"));
    // A button with auto-default on would become the default when it gets the focus; with it off,
    // Enter keeps belonging to the save button.
    cancel->setAutoDefault(false);
    // Cancelling emits the same signal as a finished save, so a listener learns only that the
    // picker is done, not which of the two happened. A save already running is not stopped.
    connect(cancel, &QPushButton::clicked, this, &FolderPicker::finished);
    footer->addWidget(cancel);
    m_save = new AccentButton(QString(), this, false);
    m_save->setObjectName(QStringLiteral("folderPickerSave"));
    m_save->setAutoDefault(false);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &FolderPicker::save);
    footer->addWidget(m_save);
    column->addLayout(footer);

    // The connection's current choice (a mailbox keeps its labels there too).
    const QList<Connection> &connections = m_env.app->connections();
    // The choice is copied before the first load, whose answer looks at whether m_chosen is empty.
    // If the connection is not listed, the picker starts with nothing ticked.
    const auto held = std::find_if(connections.cbegin(), connections.cend(),
        [&](const Connection &connection) { return connection.id == m_connectionID; });
    if (held != connections.cend())
        m_chosen = held->folders;

    // This only redraws. m_chosen is not read again from the connection, so ticks that are not
    // saved yet survive a change of the list.
    connect(m_env.app, &AppModel::connectionsChanged, this, &FolderPicker::refresh);
    // These calls come last because load() runs refresh() at once, which writes to the labels,
    // states and buttons made above.
    rebuildPathBar();
    load();
}

FolderPicker::~FolderPicker() = default;

QString FolderPicker::kind() const
{
    // Looked up again on each call rather than stored, so a change in the model's list shows at
    // the next refresh().
    for (const Connection &connection : m_env.app->connections())
        if (connection.id == m_connectionID)
            return connection.kind;
    return QString();
}

void FolderPicker::setTicked(const SourceFolder &item, bool ticked)
{
    if (ticked) {
        // With shop A chosen, ticking B empties the list and then appends B, leaving [B]; the
        // refresh() below unticks A's box. With folders the same step would give [A, B].
        if (choosesOne(kind()))
            m_chosen.clear();
        // Keeps each id in the choice once, even if an item that is already ticked is ticked
        // again.
        if (!holds(m_chosen, item.id))
            m_chosen.append(item);
    } else {
        m_chosen.removeIf([&](const SourceFolder &each) { return each.id == item.id; });
    }
    // Called for either direction, since the summary and the save button depend on the choice as
    // much as the ticks do.
    refresh();
}

void FolderPicker::open(const SourceFolder &folder)
{
    // Works on a copy, so that m_path changes in one place only, together with the path bar and
    // the load that belong to it.
    QList<SourceFolder> path = m_path;
    path.append(folder);
    setPath(std::move(path));
}

void FolderPicker::cutPath(qsizetype length)
{
    // Cutting to the present length or more does nothing and starts no load. With three folders in
    // the path, 1 keeps the first, 0 goes to the top level, and a negative length counts as 0.
    if (length < m_path.size())
        setPath(m_path.first(std::max<qsizetype>(length, 0)));
}

void FolderPicker::setPath(QList<SourceFolder> path)
{
    // The path has to be set first: rebuildPathBar() draws it, and load() takes the parent to ask
    // for from its last folder.
    m_path = std::move(path);
    rebuildPathBar();
    load();
}

void FolderPicker::load()
{
    // A newer path makes every earlier load's answer moot.
    const quint64 generation = ++m_loadGeneration;
    // The old rows stay under the spinner until the answer comes. The old error is dropped here,
    // so it cannot show up beside the new level.
    m_isLoading = true;
    m_error.reset();
    refresh();
    // Left without a value at the top level, where there is no parent folder to name.
    std::optional<QString> parent;
    if (!m_path.isEmpty())
        parent = m_path.last().id;
    // The lambda captures nothing and gets all it needs as parameters, which are kept in the
    // coroutine's frame. Captures would live in the temporary closure, which is gone after this
    // statement while the coroutine may still be waiting.
    [](QPointer<FolderPicker> self, QPointer<AppModel> app, QUuid id, std::optional<QString> parent,
        quint64 generation) -> QCoro::Task<> {
        std::optional<QList<SourceFolder>> answer;
        std::optional<QString> failure;
        try {
            if (!app)
                co_return;
            QList<SourceFolder> read = co_await app->loadConnectionFolders(id, std::move(parent));
            answer = std::move(read);
        } catch (...) {
            failure = failureText(std::current_exception());
        }
        // Must come after the wait, when both may have changed. Say opening a folder made this
        // load number 2 and going back to "All" started number 3: when answer 2 arrives it finds 3
        // in the member and is dropped, whichever of them comes first.
        if (!self || self->m_loadGeneration != generation)
            co_return;
        if (answer) {
            self->m_folders = std::move(*answer);
            // A mailbox starts with its inbox and sent mail.
            if (self->kind() == u"gmail" && self->m_chosen.isEmpty())
                for (const SourceFolder &item : std::as_const(self->m_folders))
                    if (item.id == u"INBOX" || item.id == u"SENT")
                        self->m_chosen.append(item);
        } else {
            // Clears the previous level, so its rows do not stay behind a failure. If failure
            // holds no text, m_error stays unset and refresh() shows the empty state instead of
            // the failed one.
            self->m_folders.clear();
            self->m_error = failure;
        }
        self->m_isLoading = false;
        // The rows have to exist before refresh() runs: new checkboxes start unticked, and it is
        // refresh() that ticks the chosen ones.
        self->rebuildRows();
        self->refresh();
    }(QPointer<FolderPicker>(this), QPointer<AppModel>(m_env.app), m_connectionID, std::move(parent), generation);
}

void FolderPicker::save()
{
    // The button is disabled in both cases, but save() is public and can be called without it.
    if (m_isSaving || m_chosen.isEmpty())
        return;
    m_isSaving = true;
    refresh();
    ConnectionUpdate update;
    // A mailbox's choice is read from the connection's folders but sent as labels; the other field
    // is left as it was made.
    if (kind() == u"gmail")
        update.labels = m_chosen;
    else
        update.folders = m_chosen;
    // A failure goes to the application's alert; the picker stays as it was.
    m_env.app->perform([self = QPointer<FolderPicker>(this), app = QPointer<AppModel>(m_env.app),
                           id = m_connectionID, update]() -> QCoro::Task<> {
        // The update was captured by value, so ticks changed while the save runs do not alter what
        // is sent.
        try {
            if (app)
                co_await app->updateConnection(id, update);
        } catch (...) {
            // Makes the picker usable again with its ticks in place, then rethrows so that
            // perform() gets the failure.
            if (self) {
                self->m_isSaving = false;
                self->refresh();
            }
            throw;
        }
        if (!self)
            co_return;
        // A listener may delete the picker while handling this signal, hence the second check of
        // self. Until the handlers return m_isSaving stays set, so none of them can start another
        // save.
        Q_EMIT self->finished();
        if (!self)
            co_return;
        self->m_isSaving = false;
        self->refresh();
    });
}

void FolderPicker::rebuildPathBar()
{
    // takeAt() hands the item over, and deleting a layout item leaves its widget alive, so both
    // are deleted, the widget first because it is reached through the item. For the stretch
    // widget() is null and the first delete does nothing.
    while (QLayoutItem *item = m_pathLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *all = new TextLinkButton(AppText::tr("All"), m_pathBar);
    all->setObjectName(QStringLiteral("folderPickerAll"));
    all->setFont(brandFont(TextStyle::callout));
    all->setEnabled(!m_path.isEmpty());
    connect(all, &QAbstractButton::clicked, this, [this] { cutPath(0); });
    m_pathLayout->addWidget(all);
    for (qsizetype i = 0; i < m_path.size(); ++i) {
        auto *chevron = new QLabel(m_pathBar);
        setToneSymbol(chevron, QStringLiteral("chevron.right"), textStyleSize(TextStyle::caption2), Foreground::tertiary);
        m_pathLayout->addWidget(chevron);
        auto *crumb = new TextLinkButton(m_path.at(i).name, m_pathBar);
        crumb->setObjectName(QStringLiteral("folderPickerCrumb-%1").arg(i));
        crumb->setFont(brandFont(TextStyle::callout));
        // The last crumb is the level already shown, so it cannot be clicked; "All" is disabled at
        // the top level for the same reason.
        crumb->setEnabled(i + 1 < m_path.size());
        // Crumb i keeps itself and what is before it. In Plans / Drafts / Old, clicking Drafts (i
        // = 1) calls cutPath(2), which leaves Plans / Drafts.
        connect(crumb, &QAbstractButton::clicked, this, [this, i] { cutPath(i + 1); });
        m_pathLayout->addWidget(crumb);
    }
    m_pathLayout->addStretch(1);
}

void FolderPicker::rebuildRows()
{
    // Stops at one item, the stretch added in the constructor.
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QString symbol = itemSymbol(kind(), m_path.isEmpty());
    for (const SourceFolder &item : std::as_const(m_folders)) {
        auto *row = new QWidget(m_rows);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(6);
        auto *tick = new QCheckBox(plainTitle(item.name), row);
        tick->setObjectName(QStringLiteral("folderPickerItem-") + item.id);
        // Lets refresh() find the item behind a checkbox without a separate table of widgets.
        tick->setProperty(folderIDProperty, item.id);
        tick->setIcon(symbolIcon(symbol));
        tick->setIconSize(QSize(16, 16));
        // clicked comes from the user only, whereas toggled would also follow setChecked(). The
        // item is copied into the lambda because m_folders is replaced by the next load.
        connect(tick, &QCheckBox::clicked, this, [this, item](bool on) { setTicked(item, on); });
        line->addWidget(tick);
        line->addStretch(1);
        if (item.hasChildren) {
            auto *open = new QToolButton(row);
            open->setObjectName(QStringLiteral("folderPickerOpen-") + item.id);
            open->setAutoRaise(true);
            open->setAccessibleName(AppText::tr("Open"));
            open->setToolTip(plainToolTip(AppText::tr("Show the folders inside %1").arg(item.name)));
            setToneSymbol(open, QStringLiteral("chevron.right"));
            open->setCursor(Qt::PointingHandCursor);
            // Written with this-> because the local button named open hides the method.
            connect(open, &QToolButton::clicked, this, [this, item] { this->open(item); });
            line->addWidget(open);
        }
        // Inserts just before the stretch: the first row goes to index 0 with one item in the
        // layout, the second to index 1 with two, so the rows keep the order of m_folders.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    }
}

// Derives what is shown from the members and changes none of them, so it can be called after any
// change. It does not create rows; that is rebuildRows().
void FolderPicker::refresh()
{
    const QString kind = this->kind();
    const KindTexts texts = kindTexts(kind);
    m_title->setText(folderPickerTitle(kind));
    m_explanation->setText(texts.explanation);
    // Labels are shown without a path, so a mailbox has no path bar.
    m_pathBar->setVisible(kind != u"gmail");
    m_failed->titleLabel()->setText(texts.loadFailed);
    m_failed->messageLabel()->setText(m_error.value_or(QString()));
    m_failed->messageLabel()->setVisible(m_error.has_value());

    m_loading->setVisible(m_isLoading);
    // At most one of the three states is visible. After a failure m_folders is empty too, so the
    // empty state has to test m_error as well.
    m_failed->setVisible(!m_isLoading && m_error);
    m_empty->setVisible(!m_isLoading && !m_error && m_folders.isEmpty());

    for (QCheckBox *tick : m_rows->findChildren<QCheckBox *>()) {
        // Setting a tick from the state must not be reported as a change made by the user.
        const QSignalBlocker quiet(tick);
        tick->setChecked(holds(m_chosen, tick->property(folderIDProperty).toString()));
    }

    // Names come in the order they were ticked and include items of levels that are not on screen,
    // so the footer shows the whole of what will be saved.
    QStringList names;
    for (const SourceFolder &item : std::as_const(m_chosen))
        names.append(item.name);
    m_summary->setFullText(names.isEmpty() ? texts.nothingChosen : format::list(names, QLocale()));
    m_save->setText(texts.save);
    m_save->setAccessibleName(texts.save);
    m_save->setEnabled(!m_chosen.isEmpty() && !m_isSaving);
}

} // namespace wenlo
