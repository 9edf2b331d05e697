/*
 * Builds the settings form for appearance, languages, the account and signing out. State flows in
 * through refresh, which writes the pickers and texts from the stored defaults and the model's
 * account; it runs once at construction and again on three of the model's signals. Choices flow
 * out through the three choose methods. Appearance and application language are stored in the
 * defaults and take effect on this computer, while the content language is sent through the model
 * and can be refused, in which case refresh puts the old value back.
 */
#include "Settings/GeneralSettingsView.h"

#include "Common/AppText.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/LanguageSwitch.h"
#include "Common/SettingsForm.h"
#include "SignIn/NewWorkspaceFields.h"
#include "WenloKit/AppModel/AppLanguage.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace wenlo {

namespace {

// Returns an empty picker. Callers add each item with its label as text and its code as data; the
// choose methods read the data back, so translated labels never end up in storage.
QComboBox *makePicker(const char *name, QWidget *parent)
{
    auto *picker = new QComboBox(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return picker;
}

QString appLanguageLabel(AppLanguage language)
{
    switch (language) {
    case AppLanguage::workspace: return AppText::tr("Same as workspace");
    // The names of the two languages read the same in either language.
    case AppLanguage::english: return QStringLiteral("English");
    case AppLanguage::norwegian: return QStringLiteral("Norsk");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new language lacks a label.
    return {};
}

// A row showing a value of the account, found by `name`.
QLabel *addValueRow(FormSection *section, const QString &label, const char *name, QWidget **row = nullptr)
{
    QLabel *value = makeValueLabel();
    value->setObjectName(QString::fromLatin1(name));
    QWidget *added = section->addLabeledRow(label, value);
    // Wanted by callers that may hide the row: hiding just the value would leave its caption
    // standing alone.
    if (row)
        *row = added;
    return value;
}

// The main window's language switch follows the sign-in on its own, but not
// the settings: tell every switch of the application that the choice moved.
void announceLanguageChoice()
{
    // Searches every window of the application, and findChildren goes through all levels below
    // each, so a switch is found however deeply it is nested.
    for (QWidget *window : QApplication::topLevelWidgets())
        for (LanguageSwitch *languageSwitch : window->findChildren<LanguageSwitch *>())
            languageSwitch->reevaluate();
}

} // namespace

GeneralSettingsView::GeneralSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-general"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    layout->addWidget(form);

    FormSection *looks = form->addSection();
    m_appearance = makePicker("appearancePicker", this);
    // Items must stand in the order of the enumeration's values, counted from 0, because refresh
    // selects by the value as an index. The language picker below relies on the same rule.
    for (Appearance appearance : allCases<Appearance>())
        m_appearance->addItem(label(appearance), wireString(appearance));
    looks->addLabeledRow(AppText::tr("Appearance"), m_appearance);
    m_language = makePicker("languagePicker", this);
    for (AppLanguage language : allCases<AppLanguage>())
        m_language->addItem(appLanguageLabel(language), wireString(language));
    looks->addLabeledRow(AppText::tr("Language"), m_language);
    // The pickers use activated, which Qt emits for the user's choice but not for setCurrentIndex.
    // With currentIndexChanged, each refresh that moved a picker would be taken for a choice and
    // stored or sent again.
    connect(m_appearance, &QComboBox::activated, this, &GeneralSettingsView::chooseAppearance);
    connect(m_language, &QComboBox::activated, this, &GeneralSettingsView::chooseLanguage);

    m_notSignedIn = new QLabel(AppText::tr("Not signed in."), this);
    m_notSignedIn->setObjectName(QStringLiteral("notSignedIn"));
    m_notSignedIn->setContentsMargins(10, 0, 10, 0);
    setForeground(m_notSignedIn, Foreground::secondary);
    form->addWidget(m_notSignedIn);

    m_workspace = form->addSection(AppText::tr("Workspace"));
    m_workspace->setObjectName(QStringLiteral("workspaceSection"));
    m_workspaceName = addValueRow(m_workspace, AppText::tr("Name"), "workspaceName");
    m_server = addValueRow(m_workspace, AppText::tr("Server"), "serverAddress");
    m_contentLanguage = makePicker("contentLanguagePicker", this);
    for (const Workspace::ContentLanguage &language : Workspace::contentLanguages())
        m_contentLanguage->addItem(contentLanguageLabel(language.code, language.name, m_env.localization), language.code);
    m_workspace->addLabeledRow(AppText::tr("Write knowledge in"), m_contentLanguage);
    connect(m_contentLanguage, &QComboBox::activated, this, &GeneralSettingsView::chooseContentLanguage);

    m_you = form->addSection(AppText::tr("You"));
    m_you->setObjectName(QStringLiteral("youSection"));
    m_name = addValueRow(m_you, AppText::tr("Name"), "userName", &m_nameRow);
    m_email = addValueRow(m_you, AppText::tr("Email"), "userEmail", &m_emailRow);
    m_role = addValueRow(m_you, AppText::tr("Role"), "userRole");
    m_canSee = addValueRow(m_you, AppText::tr("Can see"), "canSee");

    m_signOut = form->addSection({}, AppText::tr("Signs this computer out of Wenlo and removes its key from the keyring."));
    m_signOutButton = new QPushButton(AppText::tr("Sign out"), this);
    m_signOutButton->setObjectName(QStringLiteral("signOutButton"));
    setDestructive(m_signOutButton);
    auto *signOutRow = new QWidget;
    auto *signOutLine = new QHBoxLayout(signOutRow);
    signOutLine->addWidget(m_signOutButton);
    signOutLine->addStretch(1);
    m_signOut->addRow(signOutRow);
    // No question: signing out is what the button says.
    connect(m_signOutButton, &QPushButton::clicked, m_env.app, &AppModel::signOut);

    // All three signals lead to the same full refresh, so it does not matter which part of the
    // account or the server moved.
    connect(m_env.app, &AppModel::phaseChanged, this, &GeneralSettingsView::refresh);
    connect(m_env.app, &AppModel::serverURLChanged, this, &GeneralSettingsView::refresh);
    // A refused language change leaves the account as it was: show it again.
    connect(m_env.app, &AppModel::actionErrorChanged, this, &GeneralSettingsView::refresh);
    refresh();
}

GeneralSettingsView::~GeneralSettingsView() = default;

// Only restricted gets the wider text; every other clearance reads as company-wide, so a new level
// would need its own case here.
QString GeneralSettingsView::clearanceText(Sensitivity clearance)
{
    return clearance == Sensitivity::restricted ? AppText::tr("Everything, including admins and owners only")
                                                : AppText::tr("Everything anyone in the company can see");
}

// Shows the computer's own preferences first, since they apply without an account, and then the
// account. It can run at any time and as often as needed, as it reads everything afresh and sends
// nothing.
void GeneralSettingsView::refresh()
{
    // Without defaults the two pickers keep whatever they show.
    if (m_env.defaults) {
        m_appearance->setCurrentIndex(int(storedAppearance(*m_env.defaults)));
        // A stored value that fromWireName does not recognise counts as "Same as workspace".
        const AppLanguage language =
            fromWireName<AppLanguage>(m_env.defaults->value(appLanguageStorageKey()).toString()).value_or(AppLanguage::workspace);
        m_language->setCurrentIndex(int(language));
    }

    const std::optional<Account> account = m_env.app->account();
    m_notSignedIn->setVisible(!account);
    for (QWidget *section : {static_cast<QWidget *>(m_workspace), static_cast<QWidget *>(m_you), static_cast<QWidget *>(m_signOut)})
        section->setVisible(account.has_value());
    // When signed out, the hidden sections keep their last texts; they are written again before
    // being shown with content from the next account.
    if (!account)
        return;

    m_workspaceName->setText(account->workspace.name);
    m_server->setText(m_env.app->serverURL().toString(QUrl::FullyEncoded));
    // A language outside the list matches none of the choices.
    m_contentLanguage->setCurrentIndex(m_contentLanguage->findData(account->workspace.contentLanguage));
    // Other roles still see the workspace's language but cannot change it.
    m_contentLanguage->setEnabled(isAdminOrOwner(account->role));

    // Name and email may be missing from an account. The label is then cleared and its whole row
    // hidden.
    m_name->setText(account->userName.value_or(QString()));
    m_nameRow->setVisible(account->userName.has_value());
    m_email->setText(account->userEmail.value_or(QString()));
    m_emailRow->setVisible(account->userEmail.has_value());
    m_role->setText(roleLabel(account->role));
    m_canSee->setText(clearanceText(account->clearance));
}

void GeneralSettingsView::chooseAppearance(int index)
{
    const auto appearance = fromWireName<Appearance>(m_appearance->itemData(index).toString());
    // An item whose data is no known appearance, or missing defaults, leaves both the storage and
    // the look unchanged.
    if (!appearance || !m_env.defaults)
        return;
    // Storing is needed as well as applying: refresh selects the picker's item from the defaults
    // and would otherwise turn it back to the old one.
    m_env.defaults->setValue(appearanceKey(), wireString(*appearance));
    applyAppearance(*appearance);
}

void GeneralSettingsView::chooseLanguage(int index)
{
    if (!m_env.defaults)
        return;
    // Must come before the announcement, which carries no value: the choice has to be in place
    // when the switches reevaluate.
    m_env.defaults->setValue(appLanguageStorageKey(), m_language->itemData(index).toString());
    announceLanguageChoice();
}

void GeneralSettingsView::chooseContentLanguage(int index)
{
    const std::optional<Account> account = m_env.app->account();
    const QString code = m_contentLanguage->itemData(index).toString();
    // Qt emits activated even when the current item is picked again. With "en" already set,
    // choosing "en" ends here and no request is made.
    if (!account || code == account->workspace.contentLanguage)
        return;
    AppModel *app = m_env.app;
    // The request may outlast the settings window, so the view is held weakly. The coroutine reads
    // its captures from the lambda object, which therefore has to live until the task ends.
    const QPointer<GeneralSettingsView> self(this);
    app->perform([self, app, code]() -> QCoro::Task<> {
        try {
            co_await app->setContentLanguage(code);
        } catch (...) {
            // Refused: show the workspace's language again, also when the
            // same refusal came before and the error did not change.
            if (self)
                self->refresh();
            // Passed on so that perform learns of the failure too; swallowed here, a refusal would
            // look like success.
            throw;
        }
    });
}

} // namespace wenlo
