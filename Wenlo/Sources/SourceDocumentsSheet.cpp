/*
 * Shows the documents of one connection as a stack of four pages: spinner, failure, empty state
 * and list. The first show event starts a load, whose answer is written to the members before
 * refresh() picks the page from them and, for a list, builds the rows with makeRow(). Closing or
 * destroying the sheet cancels the load, and a load that was cancelled writes nothing. The
 * connection is a copy taken at construction, so its name and sensitivity do not follow later
 * changes in the model.
 */
#include "Sources/SourceDocumentsSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FreshTimes.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "Platform/LinkOpener.h"
#include "Sources/SourcesText.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

// The pages are made without a parent here; adding them to the stack, or the button to the header,
// gives them one and with it an owner. The body must read m_connection, as the parameter has been
// moved from.
SourceDocumentsSheet::SourceDocumentsSheet(Environment environment, Connection connection, QWidget *parent)
    : QDialog(parent)
    , m_env(std::move(environment))
    , m_connection(std::move(connection))
    , m_stack(new QStackedWidget)
    , m_spinner(new Spinner)
    , m_failed(new UnavailableState(QStringLiteral("exclamationmark.triangle"), AppText::tr("Couldn't load documents"), {}))
    , m_empty(new UnavailableState(QStringLiteral("doc"), AppText::tr("Nothing synced yet"),
          AppText::tr("Documents appear here after the next sync.")))
    , m_scroll(new QScrollArea)
    , m_rows(new QVBoxLayout)
    , m_done(new QPushButton(AppText::tr("Done")))
{
    setObjectName(QStringLiteral("sourceDocumentsSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(AppText::tr("Documents from %1").arg(m_connection.name));
    setFixedSize(520, 480);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto *title = new QLabel(AppText::tr("Documents from %1").arg(m_connection.name));
    title->setObjectName(QStringLiteral("documentsTitle"));
    // Without this a QLabel guesses the format, and a connection name that looks like markup would
    // be rendered instead of shown as written.
    title->setTextFormat(Qt::PlainText);
    title->setFont(brandFont(TextStyle::headline));
    header->addWidget(title, 1);
    m_done->setObjectName(QStringLiteral("documentsDone"));
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    // accept() ends in done(), so this button cancels a running load like every other way of
    // closing through QDialog.
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    m_spinner->setObjectName(QStringLiteral("documentsLoading"));
    m_failed->setObjectName(QStringLiteral("documentsFailed"));
    m_empty->setObjectName(QStringLiteral("documentsEmpty"));
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("documentsList"));
    // Gives the still empty layout to the list widget, which then owns it; rows that refresh()
    // adds later become children of that widget.
    list->setLayout(m_rows);
    m_rows->setContentsMargins(16, 8, 16, 8);
    m_rows->setSpacing(10);
    m_scroll->setWidget(list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_failed);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack, 1);
    // m_isLoading starts as true, so this selects the spinner before the load has even begun;
    // showEvent() starts it.
    refresh();
}

SourceDocumentsSheet::~SourceDocumentsSheet()
{
    // Covers a sheet that is deleted without having gone through done().
    if (m_load)
        m_load->cancel();
}

QString SourceDocumentsSheet::shownState() const
{
    // Read from the stack itself, not from the members, so it tells what is really on screen. The
    // list is the one page left after the other three.
    if (m_stack->currentWidget() == m_spinner)
        return QStringLiteral("loading");
    if (m_stack->currentWidget() == m_failed)
        return QStringLiteral("failed");
    if (m_stack->currentWidget() == m_empty)
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

void SourceDocumentsSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event can come more than once, for example when a minimized window is restored.
    // m_load is set by the first one and not cleared again, so the documents are asked for once.
    if (!m_load)
        load();
}

void SourceDocumentsSheet::done(int result)
{
    // accept() and reject() both arrive here. The load is cancelled before the dialog closes, so
    // an answer that comes later is not drawn.
    if (m_load)
        m_load->cancel();
    QDialog::done(result);
}

void SourceDocumentsSheet::load()
{
    // Both pointers turn null if their object is deleted while the load waits. The id is copied,
    // so the request does not need the sheet.
    const QPointer<SourceDocumentsSheet> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_connection.id;
    m_load = TaskHandle::start([self, app, id](std::stop_token stop) -> QCoro::Task<> {
        if (!app)
            co_return;
        std::optional<QList<SourceDocument>> loaded;
        std::optional<QString> failure;
        try {
            QList<SourceDocument> answer = co_await app->loadDocuments(id);
            loaded = std::move(answer);
        } catch (...) {
            // The failure is turned into text here and stored only after the check below, since
            // the sheet may be gone by now too.
            failure = failureText(std::current_exception());
        }
        // Has to follow the wait, because the sheet can be closed or deleted during it. The order
        // of writes after it matters less than that none happens before.
        if (stop.stop_requested() || !self)
            co_return;
        if (loaded)
            self->m_documents = std::move(*loaded);
        else
            self->m_error = failure;
        // A superseded load (a sign-out) ends quietly, as an empty list.
        self->m_isLoading = false;
        // Comes after m_isLoading is cleared: refresh() tests that flag first and would otherwise
        // stay on the spinner.
        self->refresh();
    });
}

void SourceDocumentsSheet::refresh()
{
    // Removes the rows and the closing stretch alike, which is why the stretch is added again with
    // each new list. Deleting a layout item does not delete its widget, so each is deleted
    // separately.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_isLoading) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    // Tested before the documents: after a failed load the list is empty as well, and "Nothing
    // synced yet" would hide the failure.
    if (m_error) {
        m_failed->messageLabel()->setText(*m_error);
        m_failed->messageLabel()->setVisible(true);
        m_stack->setCurrentWidget(m_failed);
        return;
    }
    if (m_documents.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    for (const SourceDocument &document : m_documents)
        m_rows->addWidget(makeRow(document));
    // Takes up the spare height, so that a few rows stay at the top instead of spreading over the
    // sheet.
    m_rows->addStretch(1);
    m_stack->setCurrentWidget(m_scroll);
}

// Returns a row without a parent; the caller owns it until adding it to m_rows, which hands it to
// the list widget.
QWidget *SourceDocumentsSheet::makeRow(const SourceDocument &document)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("document-%1").arg(document.id.toString(QUuid::WithoutBraces)));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto *title = new ClampedLabel(document.title, 1);
    title->setObjectName(QStringLiteral("documentTitle"));
    title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(title);
    // Marks a document that fewer people see than the connection's others.
    if (document.sensitivity == Sensitivity::restricted && m_connection.sensitivity != Sensitivity::restricted) {
        // In a connection that is restricted as a whole, a restricted document gets no lock,
        // because it would not stand out from the rest.
        auto *lock = new QLabel;
        lock->setObjectName(QStringLiteral("documentLock"));
        setToneSymbol(lock, QStringLiteral("lock.fill"), 10, Foreground::secondary);
        lock->setToolTip(plainToolTip(
            AppText::tr("Only admins and owners see it: it's shared with fewer people in %1").arg(m_connection.name)));
        titleRow->addWidget(lock);
    }
    titleRow->addStretch(1);
    lines->addLayout(titleRow);
    const Clock &clock = *m_env.app->options().clock;
    // The age counts from the last change and falls back to the sync time if none is known. A
    // document changed three days ago and synced an hour ago counts as three days old; without a
    // change time it counts as an hour old.
    auto *age = new QLabel(
        format::relativeDate(document.modifiedAt.value_or(document.syncedAt), clock.now(), clock.timeZone(), QLocale()));
    age->setObjectName(QStringLiteral("documentAge"));
    // Works the age out anew from the clock, since the first text goes stale while the sheet is
    // open. The time is copied, but the clock is held by address and must outlive the label.
    refreshTextWhileShown(age, [clock = &clock, when = document.modifiedAt.value_or(document.syncedAt)] {
        return format::relativeDate(when, clock->now(), clock->timeZone(), QLocale());
    });
    age->setFont(brandFont(TextStyle::caption));
    setForeground(age, Foreground::secondary);
    lines->addWidget(age);
    layout->addLayout(lines, 1);

    auto *status = new QLabel(documentStatusTitle(document.status));
    status->setObjectName(QStringLiteral("documentStatus"));
    status->setFont(brandFont(TextStyle::caption));
    // New documents stand out in the accent colour; all other statuses use the secondary one.
    if (document.status == SourceDocument::Status::new_)
        setAccentForeground(status);
    else
        setForeground(status, Foreground::secondary);
    layout->addWidget(status, 0, Qt::AlignVCenter);

    // Only a web page is offered: anything else could not be opened anyway.
    // Rows without one keep its place, so the statuses line up.
    auto *link = new QToolButton;
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    setToneSymbol(link, QStringLiteral("arrow.up.forward.square"), Foreground::secondary);
    // sizePolicy() returns a copy, so the changed policy has to be set back on the button to take
    // effect.
    QSizePolicy keepsPlace = link->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    link->setSizePolicy(keepsPlace);
    layout->addWidget(link, 0, Qt::AlignVCenter);
    // The missing address is tested first, as the second test dereferences it. The button is
    // hidden explicitly, so showing the row does not bring it back, and it gets no name, tooltip
    // or click handler.
    if (!document.url || !LinkOpener::isWebPage(*document.url)) {
        link->hide();
        return row;
    }
    link->setObjectName(QStringLiteral("documentLink"));
    link->setToolTip(plainToolTip(AppText::tr("Open in %1").arg(m_connection.name)));
    link->setAccessibleName(AppText::tr("Open in %1").arg(m_connection.name));
    const QUrl url = *document.url;
    const QPointer<LinkOpener> links(m_env.links);
    // Uses copies of the address and a guarded pointer, so a click does not depend on m_documents,
    // and it does nothing once the opener is gone.
    connect(link, &QToolButton::clicked, this, [links, url] {
        if (links)
            links->openWebPage(url);
    });
    return row;
}

} // namespace wenlo
