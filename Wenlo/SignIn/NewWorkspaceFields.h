#pragma once

// The rows in which a user names a new workspace: company, website and,
// when the caller asks for it, the language of the company's knowledge. The
// values belong to the caller, who reads them from the fields.

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace wenlo {

// The title of a content language's choice: the English name while the
// application speaks English, else the name in the application's language
// with a capital first letter (the English name when it has none).
QString contentLanguageLabel(const QString &code, const QString &englishName, const QString &localization);

class NewWorkspaceFields : public QWidget
{
    Q_OBJECT
public:
    // `language` empty: no language row. `localization` names the choices.
    NewWorkspaceFields(std::optional<QString> language, const QString &localization, QWidget *parent = nullptr);

    QString company() const;
    QString website() const;
    std::optional<QString> language() const;
    QLineEdit *companyField() const { return m_company; }
    QLineEdit *websiteField() const { return m_website; }
    QComboBox *languageField() const { return m_language; }
    int rowCount() const { return m_language ? 3 : 2; }

Q_SIGNALS:
    void changed();
    // Return in a text field.
    void submitted();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLineEdit *m_company;
    QLineEdit *m_website;
    QComboBox *m_language = nullptr;
};

} // namespace wenlo
