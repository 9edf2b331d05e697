/*
 * Loads one business object by id and shows it on a stack of pages: a spinner at first, then the
 * document, or a message when a load fails with nothing to show. A new business revision cancels
 * the running load and starts another, while phase and type changes draw the held object again.
 * Separating a record goes from the document's signal to a confirmation box and from there to the
 * application model. m_splitting and m_dialog hold the open question, and closeSplit clears both.
 */
#include "Business/ObjectDetailView.h"

#include "Business/ObjectDocument.h"
#include "Common/AppText.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/MessageBoxes.h"
#include "Common/Spinner.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>

namespace wenlo {

ObjectDetailView::ObjectDetailView(Environment environment, QUuid id, QWidget *parent)
    : QWidget(parent)
    , m_env(environment)
    , m_id(id)
{
    setObjectName(QStringLiteral("objectDetail"));
    m_stack = new QStackedLayout(this);
    auto *waiting = new QWidget(this);
    auto *centred = new QHBoxLayout(waiting);
    m_spinner = new Spinner(waiting);
    m_spinner->setFixedSize(20, 20);
    centred->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);

    if (AppModel *app = m_env.app) {
        connect(app, &AppModel::businessRevisionChanged, this, &ObjectDetailView::restartLoading);
        // Who may separate, and the type's fields, follow the model.
        const auto refreshDocument = [this] {
            if (m_object)
                present(*m_object);
        };
        connect(app, &AppModel::phaseChanged, this, refreshDocument);
        connect(app, &AppModel::businessTypesChanged, this, refreshDocument);
    }
    restartLoading();
}

ObjectDetailView::~ObjectDetailView()
{
    if (m_loading)
        m_loading->cancel();
    // The box goes while the members its handlers read still exist; the base class deletes
    // children after those members are gone.
    if (m_dialog)
        delete m_dialog;
}

bool ObjectDetailView::canSplit() const
{
    // Something has to stay behind: an object with two records qualifies, one with a single record
    // does not.
    return m_env.app && m_object && m_env.app->isAdminOrOwner() && m_object->records.size() > 1;
}

QWidget *ObjectDetailView::shownPage() const
{
    return m_stack->currentWidget();
}

// MARK: Loading

void ObjectDetailView::restartLoading()
{
    const QString key = m_id.toString(QUuid::WithoutBraces) + u'|'
        + QString::number(m_env.app ? m_env.app->businessRevision() : 0);
    // At revision 7 the key is the id, a bar and 7. A second call at 7 returns while that load
    // runs, and a call at 8 cancels it and starts over. A finished load does not block another try
    // under the same key.
    if (key == m_loadingKey && m_loading && !m_loading->isFinished())
        return;
    m_loadingKey = key;
    if (m_loading)
        m_loading->cancel();
    QPointer<ObjectDetailView> self(this);
    m_loading = TaskHandle::start([self](std::stop_token cancelled) -> QCoro::Task<> {
        if (self)
            co_await self->load(cancelled);
    });
}

QCoro::Task<> ObjectDetailView::load(std::stop_token cancelled)
{
    // Numbers the loads so that a late answer can be recognised: once load 2 has shown its
    // outcome, m_loadShown is 2 and load 1 drops its own, since 2 is greater than 1.
    const quint64 number = ++m_loadsStarted;
    QPointer<ObjectDetailView> self(this);
    QPointer<AppModel> app(m_env.app);
    const QUuid id = m_id;
    if (!app)
        co_return;
    std::optional<BusinessObject> loaded;
    // Writes into `loaded` in this coroutine's frame, which stays alive because the call is
    // awaited below.
    std::function<QCoro::Task<>()> read = [app, id, &loaded]() -> QCoro::Task<> {
        if (app)
            loaded = co_await app->loadObject(id);
    };
    const std::optional<QString> failed = co_await failureOf(std::move(read));
    // The view is gone, a newer load replaced this one, or it has shown its answer.
    if (!self || cancelled.stop_requested() || self->m_loadShown > number)
        co_return;
    // A load that ended quietly (signed out meanwhile) changes nothing.
    if (!failed && !loaded)
        co_return;
    self->m_loadShown = number;
    if (failed) {
        self->m_loadError = failed;
        // With an object already on the page, a failed reload records its error and leaves the
        // document in view.
        if (!self->m_object) {
            if (!self->m_unavailable) {
                self->m_unavailable = new UnavailableState(QStringLiteral("exclamationmark.triangle"),
                    AppText::tr("Couldn't load"), QString(), self);
                self->m_stack->addWidget(self->m_unavailable);
            }
            // The server's own words, shown as they are.
            self->m_unavailable->messageLabel()->setTextFormat(Qt::PlainText);
            self->m_unavailable->setMessage(*failed);
            self->m_stack->setCurrentWidget(self->m_unavailable);
        }
        co_return;
    }
    // Stored before present is called, because canSplit counts the records in m_object.
    self->m_object = loaded;
    self->m_loadError.reset();
    self->present(*loaded);
}

void ObjectDetailView::present(const BusinessObject &object)
{
    const std::optional<BusinessType> type = m_env.app ? m_env.app->businessType(object.typeKey) : std::nullopt;
    if (m_document) {
        m_document->setObject(object, type, canSplit());
    } else {
        m_document = new ObjectDocument(m_env, object, type, canSplit(), this);
        connect(m_document, &ObjectDocument::splitRequested, this, &ObjectDetailView::requestSplit);
        m_stack->addWidget(m_document);
    }
    setWindowTitle(m_document->windowTitle());
    m_stack->setCurrentWidget(m_document);
}

// MARK: Separating a record

QString ObjectDetailView::splitTitle() const
{
    if (!m_splitting)
        return {};
    return AppText::tr("Separate the record from %1?").arg(m_splitting->system);
}

QString ObjectDetailView::splitMessage(const BusinessRecord &record)
{
    return AppText::tr("%1's record (%2 %3) becomes its own entry. Wenlo won't suggest joining them again.")
        .arg(record.system, record.sourceObject, record.externalID);
}

void ObjectDetailView::requestSplit(const BusinessRecord &record)
{
    // The earlier question is closed before m_splitting takes the new record, since closeSplit
    // clears that field.
    closeSplit();
    m_splitting = record;
    const Confirmation confirmation = makeConfirmation(QStringLiteral("splitConfirmation"), splitTitle(),
        splitMessage(record), AppText::tr("Make separate"), ButtonTone::accent, this);
    QMessageBox *dialog = confirmation.box;
    QPushButton *separate = confirmation.action;
    separate->setObjectName(QStringLiteral("makeSeparate"));
    const BusinessRecord shown = record;
    connect(dialog, &QMessageBox::buttonClicked, this, [this, separate, shown](QAbstractButton *button) {
        if (button == separate && m_splitting && m_splitting->id == shown.id)
            confirmSplit();
    });
    // Covers the answers other than the action button, such as Escape. A box that closeSplit has
    // detached no longer equals m_dialog, so its finish cannot clear a newer question.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_dialog == dialog)
            m_splitting.reset();
    });
    m_dialog = dialog;
    dialog->open();
}

void ObjectDetailView::confirmSplit()
{
    // Copied out first, as closeSplit resets m_splitting.
    const std::optional<BusinessRecord> record = m_splitting;
    closeSplit();
    if (!record || !m_object || !m_env.app)
        return;
    QPointer<AppModel> app(m_env.app);
    // The job holds ids and a guarded app pointer instead of this view, so it does not depend on
    // the page staying open.
    const QUuid objectID = m_object->id;
    const QUuid recordID = record->id;
    // The model reports a failure as its action error; the page shows nothing.
    m_env.app->perform([app, objectID, recordID]() -> QCoro::Task<> {
        const QList<QUuid> records {recordID};
        if (app)
            co_await app->splitObject(objectID, records);
    });
}

void ObjectDetailView::cancelSplit()
{
    closeSplit();
}

void ObjectDetailView::closeSplit()
{
    m_splitting.reset();
    if (QMessageBox *dialog = m_dialog) {
        m_dialog = nullptr;
        dialog->close();
    }
}

} // namespace wenlo
