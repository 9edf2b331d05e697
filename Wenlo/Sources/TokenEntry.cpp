/*
 * Builds the sheet that takes a tool's key and hands it to the app model to store. The kind picks
 * the instructions and whether a client ID field exists. Typing, connector changes and saves all
 * end in refresh(), which derives the title, the error row and the Continue button from the
 * fields, m_error and m_isSaving. save() sets m_isSaving and starts a coroutine that can outlive
 * the widget; when it returns it emits saved() or fills m_error, then makes the form usable again.
 */
#include "Sources/TokenEntry.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The host of the shop tool's sign-in site, named in its instructions.
constexpr QStringView mystoreAuthHost = u"auth.mystore.no";

// A server that repeats the key in its answer must not get it shown.
QString withoutSecret(QString message, const QString &secret)
{
    // The key is matched without its outer white space, because the field may hold a pasted line
    // break that the server's message does not repeat.
    const QString key = secret.trimmed();
    // A very short key would match ordinary words: with the key "a", each "a" in the message would
    // turn into dots. An empty key must not get here either, since replacing an empty string
    // inserts the dots between all characters.
    if (key.size() >= 4)
        message.replace(key, QStringLiteral("••••"));
    return message;
}

// Our own instructions with their **bold** spans as rich text.
QString withBoldSpans(const QString &text)
{
    // The lazy group ends at the nearest closing pair, so "**a** and **b**" gives two bold spans,
    // not one that runs from a to b.
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    // Escaping comes first, or the inserted tags would be escaped as well. It leaves asterisks
    // alone, so "**A & B**" becomes "<b>A &amp; B</b>".
    return text.toHtmlEscaped().replace(bold, QStringLiteral("<b>\\1</b>"));
}

// Qt reports the main Return key and the keypad's Enter as different keys; both count. The type is
// tested before the cast because other events are not QKeyEvent objects.
bool isReturn(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TokenEntry::TokenEntry(Environment environment, QUuid connectionID, QString kind, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_connectionID(connectionID)
    , m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("tokenEntry"));
    setFixedWidth(440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("tokenEntryTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::headline));
    column->addWidget(m_title);

    // Our own texts, with the menu paths and scopes in bold.
    QString instructions;
    if (m_kind == u"cropster")
        instructions = AppText::tr("In Cropster, open **Settings → Service Accounts** and create one with the scopes "
                                   "**core.location**, **inventory.green** and **inventory.roast**. Paste its client "
                                   "ID and secret here. Wenlo only reads; it never changes anything in Cropster.");
    else if (m_kind == u"mystore")
        instructions = AppText::tr("Sign in to **Mystore Auth** (%1) with your shop's administrator account and "
                                   "create a personal access token with the scopes **customers:read**, "
                                   "**orders:read** and **products:read**. Paste it here, then choose the shop. "
                                   "Wenlo only reads; it never changes anything in your shop.")
                           .arg(mystoreAuthHost);
    else
        instructions = AppText::tr("In Fiken, open **Rediger konto → API → Personlige API-nøkler**, create a key and "
                                   "paste it here. The company needs Fiken's API module. Wenlo only reads; it never "
                                   "changes anything in Fiken.");
    // The bold spans are converted after the kind is chosen and its host filled in, so the three
    // texts share one escaping step and arrive as the rich text this label expects.
    auto *explanation = new QLabel(withBoldSpans(instructions), this);
    explanation->setObjectName(QStringLiteral("tokenEntryInstructions"));
    explanation->setTextFormat(Qt::RichText);
    explanation->setWordWrap(true);
    explanation->setFont(brandFont(TextStyle::callout));
    setForeground(explanation, Foreground::secondary);
    column->addWidget(explanation);

    // The client ID field exists for a service account alone; for other kinds m_clientID stays
    // null, so code that reads it must ask isServiceAccount() first.
    if (isServiceAccount()) {
        m_clientID = new QLineEdit(this);
        m_clientID->setObjectName(QStringLiteral("tokenEntryClientID"));
        m_clientID->setPlaceholderText(AppText::tr("Client ID"));
        m_clientID->setAccessibleName(AppText::tr("Client ID"));
        m_clientID->installEventFilter(this);
        connect(m_clientID, &QLineEdit::textChanged, this, &TokenEntry::refresh);
        column->addWidget(m_clientID);
    }
    const QString secretName = isServiceAccount() ? AppText::tr("Client secret") : AppText::tr("API token");
    m_token = new QLineEdit(this);
    m_token->setObjectName(QStringLiteral("tokenEntryToken"));
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setPlaceholderText(secretName);
    m_token->setAccessibleName(secretName);
    // The filter sees key presses before the field does, which lets eventFilter() take Return away
    // from it.
    m_token->installEventFilter(this);
    connect(m_token, &QLineEdit::textChanged, this, &TokenEntry::refresh);
    column->addWidget(m_token);

    // The row is built once and hidden; refresh() shows it while m_error holds a text. Symbol and
    // text share one parent, so they appear and vanish together.
    m_errorRow = new QWidget(this);
    m_errorRow->setObjectName(QStringLiteral("tokenEntryError"));
    auto *errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(5);
    auto *errorSymbol = new QLabel(m_errorRow);
    errorSymbol->setPixmap(symbolIcon(QStringLiteral("exclamationmark.circle.fill"), systemRed()).pixmap(14, 14));
    errorLayout->addWidget(errorSymbol, 0, Qt::AlignTop);
    m_errorText = new QLabel(m_errorRow);
    m_errorText->setObjectName(QStringLiteral("tokenEntryErrorText"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setFont(brandFont(TextStyle::callout));
    QPalette red = m_errorText->palette();
    red.setColor(QPalette::WindowText, systemRed());
    m_errorText->setPalette(red);
    errorLayout->addWidget(m_errorText, 1);
    m_errorRow->hide();
    column->addWidget(m_errorRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("tokenEntryCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TokenEntry::cancelled);
    buttons->addWidget(cancel);
    m_continue = new AccentButton(AppText::tr("Continue"), this, false);
    m_continue->setObjectName(QStringLiteral("tokenEntryContinue"));
    m_continue->setAutoDefault(false);
    // Return anywhere else in the sheet; a disabled default button ignores it.
    m_continue->setDefault(true);
    connect(m_continue, &QPushButton::clicked, this, &TokenEntry::save);
    buttons->addWidget(m_continue);
    column->addLayout(buttons);

    // The title uses the connector's name, which the model may not have yet when the sheet opens;
    // this signal replaces the fallback "the tool" later.
    connect(m_env.app, &AppModel::connectorsChanged, this, &TokenEntry::refresh);
    // The first refresh() comes last because it writes to the title, the error row and the button,
    // which must all exist by then.
    refresh();
}

TokenEntry::~TokenEntry() = default;

bool TokenEntry::isServiceAccount() const
{
    return m_kind == u"cropster";
}

bool TokenEntry::canContinue() const
{
    // White space alone counts as empty, so a field with three spaces keeps Continue disabled. The
    // order of the second test matters: the client ID is read only when the kind has that field.
    if (m_token->text().trimmed().isEmpty())
        return false;
    return !isServiceAccount() || !m_clientID->text().trimmed().isEmpty();
}

bool TokenEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Return in the secret field saves at once, as complete as it is (the
    // server's refusal says what is missing); in the client ID it does
    // nothing. Either way the sheet's default button gets no second Return.
    if ((watched == m_token || watched == m_clientID) && isReturn(event)) {
        // This path does not ask canContinue(), unlike the button, which refresh() disables while
        // a field is empty.
        if (watched == m_token)
            save();
        // Returning true ends the event here; passing it on would let it reach the field and then
        // the sheet.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TokenEntry::save()
{
    // The guard lives here and not just in the disabled button, because Return in the secret field
    // calls save() directly.
    if (m_isSaving)
        return;
    // The flag is set before refresh() so that this refresh disables Continue, and the old error
    // is dropped so that it does not stand beside a running attempt.
    m_isSaving = true;
    m_error.reset();
    refresh();
    // No value means that the kind has no client ID; an empty string means that it has one and the
    // user left it blank.
    std::optional<QString> clientID;
    if (isServiceAccount())
        clientID = m_clientID->text();
    // The save is not the view's: closing the sheet does not withdraw it.
    [](QPointer<TokenEntry> self, QPointer<AppModel> app, QUuid id, QString token,
        std::optional<QString> clientID) -> QCoro::Task<> {
        bool failed = false;
        std::optional<QString> failure;
        try {
            // The model is held weakly too. If it is already gone the attempt counts as failed,
            // but with no text, so no error row appears.
            if (app)
                co_await app->setConnectionToken(token, std::move(clientID), id);
            else
                failed = true;
        } catch (...) {
            failed = true;
            failure = failureText(std::current_exception());
        }
        // The sheet may have been closed during the wait. Each use of self after this point relies
        // on this test.
        if (!self)
            co_return;
        if (!failed) {
            // The secret does not stay in the field once the server has it.
            self->m_token->clear();
            Q_EMIT self->saved();
            // A slot connected to saved() may delete the sheet, so the pointer is tested again
            // before its members are touched.
            if (!self)
                co_return;
        } else if (failure) {
            self->m_error = withoutSecret(*failure, token);
        }
        // Success and failure both pass here; without the reset, save() would return early from
        // then on and Continue would stay disabled.
        self->m_isSaving = false;
        self->refresh();
    }(QPointer<TokenEntry>(this), QPointer<AppModel>(m_env.app), m_connectionID, m_token->text(), std::move(clientID));
}

void TokenEntry::refresh()
{
    // The name is looked up each time by kind, so an unknown or not yet loaded connector still
    // gives a readable title.
    const std::optional<Connector> connector = m_env.app->connector(m_kind);
    m_title->setText(AppText::tr("Connect %1").arg(connector ? connector->name : AppText::tr("the tool")));
    m_errorText->setText(m_error.value_or(QString()));
    m_errorRow->setVisible(m_error.has_value());
    m_continue->setEnabled(canContinue() && !m_isSaving);
}

} // namespace wenlo
