/*
 * Checks the name and website typed for a further workspace, has the model create it, and closes
 * the sheet on success. Each change in the fields runs refresh, which enables Create by canCreate.
 * create() checks again, sets m_working and starts the coroutine run, which waits for the model
 * and then either accepts the dialog or shows the failure. While m_working is set, the fields and
 * Create are disabled.
 */
#include "NewWorkspaceSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Failure.h"
#include "SignIn/NewWorkspaceFields.h"
#include "SignIn/SignInView.h"
#include "SignIn/WebsiteAddress.h"
#include "WenloKit/Guidance/Setup.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/WenloError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

NewWorkspaceSheet::NewWorkspaceSheet(AppModel &app, const QString &localization, QWidget *parent)
    : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("newWorkspaceSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    auto *title = new QLabel(AppText::tr("New workspace"), this);
    title->setFont(brandFont(TextStyle::headline));
    layout->addWidget(title);
    auto *text = new QLabel(AppText::tr("A separate workspace for another company. You'll be its owner."), this);
    text->setWordWrap(true);
    text->setFont(brandFont(TextStyle::callout));
    setForeground(text, Foreground::secondary);
    layout->addWidget(text);
    m_fields = new NewWorkspaceFields(preferredContentLanguage(), localization, this);
    layout->addWidget(m_fields);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("newWorkspaceError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(brandFont(TextStyle::callout));
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0392B));
    m_error->setPalette(red);
    m_error->hide();
    layout->addWidget(m_error);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("newWorkspaceCancel"));
    // Otherwise Cancel would take over as the default button whenever it has the focus.
    cancel->setAutoDefault(false);
    // The sheet's default, prominent as on every sheet: Return in a field
    // clicks it (and does nothing while it is disabled).
    m_create = new QPushButton(AppText::tr("Create"), this);
    m_create->setObjectName(QStringLiteral("newWorkspaceCreate"));
    m_create->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(m_create);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &NewWorkspaceSheet::create);
    connect(m_fields, &NewWorkspaceFields::changed, this, &NewWorkspaceSheet::refresh);
    refresh();
}

// A company of nothing but spaces counts as missing. The website may be left blank, but text that
// is there must parse as an address.
bool NewWorkspaceSheet::canCreate() const
{
    if (m_working || trimmedSpacesAndTabs(m_fields->company()).isEmpty())
        return false;
    const QString website = trimmedSpacesAndTabs(m_fields->website());
    return website.isEmpty() || Setup::websiteURL(website).has_value();
}

void NewWorkspaceSheet::refresh()
{
    m_create->setEnabled(canCreate());
    m_fields->setEnabled(!m_working);
}

void NewWorkspaceSheet::create()
{
    // Callers can reach this without the button, so its disabled state is not enough.
    if (!canCreate())
        return;
    // Set before refresh, which reads it to lock the fields and Create against a second request.
    m_working = true;
    m_error->hide();
    refresh();
    const QString website = trimmedSpacesAndTabs(m_fields->website());
    [[maybe_unused]] QCoro::Task<> running = run(trimmedSpacesAndTabs(m_fields->company()),
        m_fields->language().value_or(QStringLiteral("en")), website.isEmpty() ? std::nullopt : Setup::websiteURL(website));
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references to create()'s temporaries would dangle after the first suspension.
QCoro::Task<> NewWorkspaceSheet::run(QString name, QString language, std::optional<QUrl> website)
{
    // The sheet may be destroyed during the wait, so no member is touched afterwards until this
    // pointer has been checked.
    QPointer<NewWorkspaceSheet> self(this);
    AppModel &app = m_app;
    std::optional<QString> failure;
    try {
        co_await app.createAnotherWorkspace(name, language, website);
    } catch (const AppModel::TakenThenSuperseded &) {
        // Made, though another workspace was chosen meanwhile: creating it
        // again would make a second one.
    } catch (...) {
        // No value in failure means success, while an empty string means a failure without text to
        // show: the sheet then stays open, unlocked and without a message.
        failure = failureText(std::current_exception()).value_or(QString());
    }
    if (!self)
        co_return;
    if (!failure)
        accept();
    m_working = false;
    if (failure && !failure->isEmpty()) {
        m_error->setText(*failure);
        m_error->show();
    }
    refresh();
}

} // namespace wenlo
