/*
 * Lays out a card of company, website and, only when the constructor is given a language, a
 * language list. The controls sit in padded rows parted by thin lines, over a rounded background
 * that the widget paints itself. Edits leave as changed() and Return in a text field as
 * submitted(); the getters hand out the text as typed, so trimming and checking fall to the
 * caller. The list shows translated titles but stores language codes, and m_language stays null
 * without a language row, which is how the rest of the class tells the two forms apart.
 */
#include "NewWorkspaceFields.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "WenloKit/Domain/Account.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace wenlo {

QString contentLanguageLabel(const QString &code, const QString &englishName, const QString &localization)
{
    // Only the exact code "en" takes this way out; a regional one such as "en-GB" goes through ICU
    // like the others.
    if (localization == u"en")
        return englishName;
    // Qt names languages only in English or in their own tongue; ICU knows
    // the name of each in the application's language.
    icu::UnicodeString name;
    // For code "de" and localization "fr" ICU writes "allemand" into name, which leaves this
    // function as "Allemand".
    icu::Locale(code.toUtf8().constData()).getDisplayLanguage(icu::Locale(localization.toUtf8().constData()), name);
    // The length is passed along because getBuffer() does not promise a terminating null.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
    // ICU falls back to the code itself when it has no name.
    if (text.isEmpty() || text == code)
        return englishName;
    text[0] = text[0].toUpper();
    return text;
}

namespace {

// The layout moves the control into the new box, so the box owns it from here on, whatever parent
// it was made with. With stretch 1 on the gap and 2 on the control, the control gets about two
// thirds of the width beside the title.
QWidget *row(const QString &label, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(label, box);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(control, 2);
    box->setMinimumHeight(40);
    return box;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A Plain line is drawn in the colour of the foreground role, so the role picks the divider's
    // colour.
    line->setForegroundRole(QPalette::BrightText);
    line->setContentsMargins(12, 0, 12, 0);
    return line;
}

// Frame, focus ring and background are all switched off so that the card painted in paintEvent()
// shows through the field.
QLineEdit *plainField(const QString &placeholder, const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setPlaceholderText(placeholder);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    return field;
}

} // namespace

NewWorkspaceFields::NewWorkspaceFields(std::optional<QString> language, const QString &localization, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("newWorkspaceFields"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    //: An example company name
    m_company = plainField(AppText::tr("Acme Inc."), QStringLiteral("companyField"), this);
    m_company->setAccessibleName(AppText::tr("Company"));
    //: An example company website
    m_website = plainField(AppText::tr("Optional, %1").arg(QStringLiteral("acme.com")), QStringLiteral("websiteField"), this);
    m_website->setAccessibleName(AppText::tr("Website"));
    m_website->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhUrlCharactersOnly);
    layout->addWidget(row(AppText::tr("Company"), m_company, this));
    layout->addWidget(divider(this));
    layout->addWidget(row(AppText::tr("Website"), m_website, this));
    if (language) {
        m_language = new QComboBox(this);
        m_language->setObjectName(QStringLiteral("languageField"));
        m_language->setAccessibleName(AppText::tr("Language"));
        m_language->setToolTip(AppText::tr("The language your company's knowledge is written in"));
        m_language->setFrame(false);
        for (const auto &choice : Workspace::contentLanguages())
            m_language->addItem(contentLanguageLabel(choice.code, choice.name, localization), choice.code);
        // findData() gives -1 for a code that is not in the list, and qMax turns that into 0, the
        // first choice. The index is set before the connection below, so the initial choice does
        // not emit changed().
        m_language->setCurrentIndex(qMax(0, m_language->findData(*language)));
        layout->addWidget(divider(this));
        layout->addWidget(row(AppText::tr("Language"), m_language, this));
        connect(m_language, &QComboBox::currentIndexChanged, this, &NewWorkspaceFields::changed);
    }
    for (QLineEdit *field : {m_company, m_website}) {
        connect(field, &QLineEdit::textChanged, this, &NewWorkspaceFields::changed);
        connect(field, &QLineEdit::returnPressed, this, &NewWorkspaceFields::submitted);
    }
}

QString NewWorkspaceFields::company() const
{
    return m_company->text();
}

QString NewWorkspaceFields::website() const
{
    return m_website->text();
}

// Gives the code stored with the selected item, not its visible title; empty means there is no
// language row.
std::optional<QString> NewWorkspaceFields::language() const
{
    if (!m_language)
        return std::nullopt;
    return m_language->currentData().toString();
}

// Child widgets paint after their parent, so the rows land on top of this fill.
void NewWorkspaceFields::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, foreground(Foreground::quaternary, palette()));
}

} // namespace wenlo
