/*
 * Shows the company's AI keys, lets an admin or owner add, replace, switch or remove them, and
 * gives each user but a viewer a switch for their own routines. AppModel holds what the server
 * knows; the section itself keeps just the chosen provider, the typed text, the last error and
 * whether a request is running. Changes to keys go through send, whose callers first check
 * m_isSaving so that one runs at a time, while the switch goes through AppModel::perform.
 * rebuildKeyRows makes the row of each key and refresh sets the state of the controls, so after a
 * change of keys or role the rebuild must come first.
 */
#include "Settings/APIKeySection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Failure.h"
#include "Common/Spinner.h"
#include "Common/WorkspaceGuard.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace wenlo {

namespace {

// The layout makes the row the parent of the widgets, while the row has no parent until the caller
// places it. The stretch keeps small controls at the left; the error label goes without it to have
// the full width for wrapping.
QWidget *lineOf(std::initializer_list<QWidget *> widgets, bool trailingStretch)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setSpacing(12);
    for (QWidget *widget : widgets)
        line->addWidget(widget, 0, Qt::AlignVCenter);
    if (trailingStretch)
        line->addStretch(1);
    return row;
}

} // namespace

APIKeySection::APIKeySection(Environment environment, QWidget *parent)
    : FormSection(AppText::tr("API key"), {}, parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("apiKeySection"));

    m_notSetRow = addLabeledRow(AppText::tr("Company key"), makeValueLabel(AppText::tr("Not set")));
    m_notSetRow->setObjectName(QStringLiteral("companyKeyNotSet"));

    m_providerPicker = new QComboBox;
    m_providerPicker->setObjectName(QStringLiteral("providerPicker"));
    m_providerPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // refresh selects by int(m_provider), so the enum's values must run from 0 in the order of
    // allCases. The wire name kept as data is what chooseProvider reads.
    for (AIProvider provider : allCases<AIProvider>())
        m_providerPicker->addItem(aiProviderLabel(provider), wireString(provider));
    m_providerRow = addLabeledRow(AppText::tr("Provider"), m_providerPicker);
    connect(m_providerPicker, &QComboBox::activated, this, &APIKeySection::chooseProvider);

    m_key = new QLineEdit;
    m_key->setObjectName(QStringLiteral("providerKeyField"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setMinimumWidth(260);
    m_keyRow = addLabeledRow(AppText::tr("API key"), m_key);
    // Kept because refresh changes its text; the row must contain a label of this name, as refresh
    // uses the pointer unchecked.
    m_keyLabel = m_keyRow->findChild<QLabel *>(QStringLiteral("rowLabel"));

    m_modelName = new QLineEdit;
    m_modelName->setObjectName(QStringLiteral("modelField"));
    m_modelName->setMinimumWidth(260);
    m_modelRow = addLabeledRow(AppText::tr("Model"), m_modelName);

    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("saveKeyButton"));
    m_spinner = new Spinner;
    m_spinner->setObjectName(QStringLiteral("keySpinner"));
    m_spinner->setFixedSize(16, 16);
    m_saveRow = addRow(lineOf({m_save, m_spinner}, true));
    connect(m_save, &QPushButton::clicked, this, &APIKeySection::save);
    // textChanged also follows setText and clear, so the button's title and state stay right when
    // code changes a field. Return reaches save even while the button is disabled, so save makes
    // the same checks itself.
    for (QLineEdit *field : {m_key, m_modelName}) {
        connect(field, &QLineEdit::textChanged, this, &APIKeySection::refresh);
        connect(field, &QLineEdit::returnPressed, this, &APIKeySection::save);
    }

    m_allow = new QCheckBox;
    m_allow->setObjectName(QStringLiteral("serverRunsToggle"));
    m_allowRow = addLabeledRow(AppText::tr("Run my routines with the API key"), m_allow);
    connect(m_allow, &QCheckBox::clicked, this, [this](bool on) {
        AppModel *app = m_env.app;
        // The section can be gone by the time the server answers, so the coroutine looks at this
        // pointer before it touches anything here.
        const QPointer<APIKeySection> self(this);
        app->perform([self, app, on]() -> QCoro::Task<> {
            try {
                co_await app->setServerRuns(on);
            } catch (...) {
                // Refused: show what the server holds again, also when the
                // same refusal came before and the error did not change.
                if (self)
                    self->refresh();
                // Thrown on so that perform receives the failure too; the catch is only there for
                // the redraw.
                throw;
            }
        });
    });

    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName(QStringLiteral("keyError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFont(brandFont(TextStyle::caption));
    setDestructive(m_errorLabel);
    m_errorRow = addRow(lineOf({m_errorLabel}, false));

    // This can arrive while a request is still running. The rebuilt buttons start out enabled, and
    // the refresh at the end disables them again.
    connect(m_env.app, &AppModel::serverRunsChanged, this, [this] {
        rebuildKeyRows();
        syncModelName();
        refresh();
    });
    // The account's role decides which buttons a key row gets, so the rows are made anew and not
    // just refreshed.
    connect(m_env.app, &AppModel::phaseChanged, this, [this] {
        rebuildKeyRows();
        refresh();
    });
    // A refused toggle keeps showing what the server holds.
    connect(m_env.app, &AppModel::actionErrorChanged, this, &APIKeySection::refresh);
    // A key typed for one workspace goes with it: Return in the next one
    // would add it there. Its refusal goes too.
    whenWorkspaceLeft(m_env.app, this, [this] {
        // clear sends textChanged only if there was text, and does so before the error is reset,
        // so the refresh below is still needed.
        m_key->clear();
        m_error.reset();
        refresh();
    });
    rebuildKeyRows();
    refresh();
}

// Gives an empty list while the server's state is unknown, so "Not set" shows then as well.
QList<AIKey> APIKeySection::keys() const
{
    const std::optional<ServerRuns> &runs = m_env.app->serverRuns();
    return runs ? runs->keys : QList<AIKey> {};
}

bool APIKeySection::canManage() const
{
    const std::optional<Account> account = m_env.app->account();
    return account && isAdminOrOwner(account->role);
}

// Depends on the provider picked, not on the key in use: the field's label, the button's title and
// the model check all follow the picker through it.
std::optional<AIKey> APIKeySection::existingKey() const
{
    for (const AIKey &key : keys())
        if (key.provider == m_provider)
            return key;
    return std::nullopt;
}

// Nothing means no change, while an empty text means a return to the default. If the default is A
// and the key holds B, an empty field returns an empty text and typing B returns nothing. Without
// a key the comparison is with the default, so an empty field counts as unchanged.
std::optional<QString> APIKeySection::modelToSave() const
{
    const QString typed = m_modelName->text().trimmed();
    const QString fallback = aiProviderDefaultModel(m_provider);
    const QString wanted = typed.isEmpty() ? fallback : typed;
    const std::optional<AIKey> existing = existingKey();
    const QString current = existing ? existing->model : fallback;
    if (wanted == current)
        return std::nullopt;
    return typed;
}

// A typed key is enough by itself. A model alone needs a key already stored for the provider to
// belong to.
bool APIKeySection::canSave() const
{
    if (!m_key->text().trimmed().isEmpty())
        return true;
    return existingKey() && modelToSave();
}

QString APIKeySection::saveTitle() const
{
    if (!existingKey())
        return AppText::tr("Add key");
    // With nothing typed and no change of model the title is also "Replace key", but canSave is
    // then false and the button disabled.
    if (!m_key->text().trimmed().isEmpty() || !modelToSave())
        return AppText::tr("Replace key");
    return AppText::tr("Save model");
}

QString APIKeySection::footerText() const
{
    const std::optional<ServerRuns> &runs = m_env.app->serverRuns();
    const std::optional<AIKey> inUse = runs ? runs->activeKey() : std::nullopt;
    QString account = AppText::tr("the company's AI account");
    QString note;
    if (inUse) {
        account = AppText::tr("the company's %1 account").arg(aiProviderLabel(inUse->provider));
        if (const std::optional<QString> privacy = aiProviderPrivacyNote(inUse->provider))
            note = QLatin1Char(' ') + *privacy;
    }
    // The note is either empty or begins with its own space, because %2 follows the full stop
    // directly. Passing both texts in one arg call keeps a percent sign in the first from being
    // taken for a placeholder.
    return AppText::tr("For now, routines run whenever they're due, even when no computer is open, only with an API key: "
                       "Wenlo's server runs them with it. Your routines act as you and can read your own email and "
                       "Drive, so they use the key only if you turn it on, and your mail is then processed under "
                       "%1.%2 Usage is billed to that account.")
        .arg(account, note);
}

// Asks for the state at each showing; the serverRunsChanged handler redraws when it changes.
void APIKeySection::showEvent(QShowEvent *event)
{
    FormSection::showEvent(event);
    m_env.app->refreshServerRuns();
}

void APIKeySection::rebuildKeyRows()
{
    for (QWidget *row : std::as_const(m_keyRows))
        removeRow(row);
    m_keyRows.clear();
    // refresh walks this list, so it must not keep controls of rows that were taken away.
    m_keyControls.clear();
    const bool manage = canManage();
    // The "Not set" row was added first and holds place 0; the key rows go after it and before the
    // provider picker.
    int index = 1;
    for (const AIKey &key : keys()) {
        const QString provider = wireString(key.provider);
        auto *row = new SettingsRow(aiProviderLabel(key.provider),
            AppText::tr("%1, key ending in %2").arg(key.model, key.keyHint));
        row->setObjectName(QStringLiteral("keyRow-") + provider);
        // A QLabel guesses the format by default, and a model name that looks like markup would be
        // rendered as such.
        row->titleLabel()->setTextFormat(Qt::PlainText);
        row->detailLabel()->setTextFormat(Qt::PlainText);
        row->layout()->setSpacing(12);
        if (key.inUse) {
            auto *inUse = new QLabel(AppText::tr("In use"));
            inUse->setObjectName(QStringLiteral("inUse-") + provider);
            setForeground(inUse, Foreground::secondary);
            row->addTrailing({inUse});
            // The label is listed with the buttons so that it greys out with them during a
            // request.
            m_keyControls.append(inUse);
        } else if (manage) {
            auto *use = new QPushButton(AppText::tr("Use for routines"));
            use->setObjectName(QStringLiteral("useKey-") + provider);
            // The provider is copied, since `key` refers into a list that ends with the loop.
            connect(use, &QPushButton::clicked, this, [this, p = key.provider] { useForRoutines(p); });
            row->addTrailing({use});
            m_keyControls.append(use);
        }
        if (manage) {
            auto *remove = new QPushButton(AppText::tr("Remove"));
            remove->setObjectName(QStringLiteral("removeKey-") + provider);
            setDestructive(remove);
            connect(remove, &QPushButton::clicked, this, [this, p = key.provider] { this->remove(p); });
            row->addTrailing({remove});
            m_keyControls.append(remove);
        }
        addRow(row, index++);
        m_keyRows.append(row);
    }
}

void APIKeySection::refresh()
{
    const bool manage = canManage();
    const std::optional<Account> account = m_env.app->account();
    const std::optional<ServerRuns> &runs = m_env.app->serverRuns();
    const std::optional<AIKey> existing = existingKey();

    m_notSetRow->setVisible(keys().isEmpty());
    for (QWidget *row : {m_providerRow, m_keyRow, m_modelRow, m_saveRow})
        row->setVisible(manage);
    // Only the row is hidden: modelToSave still reads the field, so syncModelName has to fill it
    // for this provider too.
    m_modelRow->setVisible(manage && m_provider != AIProvider::anthropic);
    // Does not send activated, so it cannot call chooseProvider.
    m_providerPicker->setCurrentIndex(int(m_provider));
    m_keyLabel->setText(existing ? AppText::tr("New API key") : AppText::tr("API key"));
    m_key->setAccessibleName(m_keyLabel->text());
    m_key->setPlaceholderText(aiProviderKeyPlaceholder(m_provider));
    m_modelName->setPlaceholderText(aiProviderDefaultModel(m_provider));
    m_save->setText(saveTitle());
    m_save->setEnabled(canSave() && !m_isSaving);
    m_spinner->setVisible(m_isSaving);
    for (QWidget *control : std::as_const(m_keyControls))
        control->setEnabled(!m_isSaving);

    // Hidden for viewers and while no account is known.
    m_allowRow->setVisible(account && account->role != Role::viewer);
    m_allow->setChecked(runs && runs->youAllow);
    // Without a stored key there is nothing to run with, so the switch shows its state but cannot
    // be used.
    m_allow->setEnabled(runs && runs->keySet);

    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorRow->setVisible(m_error.has_value());
    setFooter(footerText());
    card()->update();
}

void APIKeySection::chooseProvider(int index)
{
    const auto provider = fromWireName<AIProvider>(m_providerPicker->itemData(index).toString());
    // Picking the same provider again stops here, which leaves a half-typed model name alone.
    if (!provider || *provider == m_provider)
        return;
    // Set first, because syncModelName looks up the key and the default model by it.
    m_provider = *provider;
    syncModelName();
    refresh();
}

void APIKeySection::syncModelName()
{
    const std::optional<AIKey> existing = existingKey();
    const QString fallback = aiProviderDefaultModel(m_provider);
    const QString model = existing ? existing->model : fallback;
    // The default model shows as an empty field with its name as the placeholder, which
    // modelToSave reads as the default again.
    m_modelName->setText(model == fallback ? QString() : model);
}

void APIKeySection::save()
{
    if (!canSave() || m_isSaving)
        return;
    AppModel *app = m_env.app;
    // The fields stay open for typing during the request, so what is sent is read now.
    const AIProvider provider = m_provider;
    const QString key = m_key->text().trimmed();
    const std::optional<QString> model = modelToSave();
    // The button is disabled while it saves: its focus goes back to the
    // field it saves (the key's is cleared for the next key), not to
    // whichever control follows.
    if (m_save->hasFocus())
        (key.isEmpty() ? m_modelName : m_key)->setFocus(Qt::OtherFocusReason);
    // An empty key goes out when only the model changes. The last argument tells send whether
    // there is a typed key to clear on success.
    send([app, provider, key, model] { return app->setProviderKey(provider, key, model, false); }, !key.isEmpty());
}

void APIKeySection::useForRoutines(AIProvider provider)
{
    if (m_isSaving)
        return;
    AppModel *app = m_env.app;
    // Sends neither key nor model, only the flag that save leaves false. Nothing typed is part of
    // it, so the key field keeps its text.
    send([app, provider] { return app->setProviderKey(provider, QString(), std::nullopt, true); }, false);
}

void APIKeySection::remove(AIProvider provider)
{
    if (m_isSaving)
        return;
    AppModel *app = m_env.app;
    send([app, provider] { return app->removeProviderKey(provider); }, false);
}

void APIKeySection::send(std::function<QCoro::Task<>()> request, bool sentKey)
{
    // Set before the refresh so that the buttons are disabled before the request starts.
    m_isSaving = true;
    m_error.reset();
    refresh();
    // Everything is passed as a parameter because a coroutine keeps its parameters across a wait,
    // while captures would go with this temporary lambda.
    [](QPointer<APIKeySection> self, std::function<QCoro::Task<>()> request, bool sentKey) -> QCoro::Task<> {
        // The failure's text is the server's: it never carries the key.
        const std::optional<QString> failure = co_await failureOf(std::move(request));
        if (!self)
            co_return;
        self->m_isSaving = false;
        self->m_error = failure;
        // After a failure the typed key stays in the field for another try.
        if (!failure && sentKey)
            self->m_key->clear();
        self->refresh();
    }(QPointer<APIKeySection>(this), std::move(request), sentKey);
}

} // namespace wenlo
