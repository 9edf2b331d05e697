#pragma once

// The strip of ways to feed the company knowledge: read the website, read
// documents (chosen or dropped), be interviewed, check what's missing, make
// it precise, or start from scratch. Every way ends in the conversation
// screen's conversation, behind the Claude Code consent gate.

#include "Common/Environment.h"
#include "WenloKit/Guidance/WebsiteReader.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QFileDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wenlo {

class ChatSuggestion;

class AddInformationForm : public QWidget
{
    Q_OBJECT
public:
    explicit AddInformationForm(Environment environment, QWidget *parent = nullptr);

    // Coverage loaded, with at least one type, and no entry in any.
    bool hasNoEntriesYet() const;
    // The typed address, trimmed, "https://" put in front when it has no
    // scheme; none when empty or not an address.
    std::optional<QUrl> addressURL() const;

    // The options, each behind the consent gate.
    void askAddress();
    void chooseDocuments();
    void startTalk(const QString &prompt, const QString &shown);
    void readAddress();
    void cancelAddress();
    // The file dialog's choice; an empty one does nothing.
    void importFinished(const QStringList &paths);
    // Local files only, and only while nothing is read or replied; whether
    // the drop was taken.
    bool receiveDrop(const QList<QUrl> &urls);
    // Reads the website and the files into a drafting conversation.
    void read(std::optional<QUrl> website, QStringList files);

    bool isReading() const { return m_reading; }
    bool isAskingAddress() const { return m_askingAddress; }
    const std::optional<QString> &error() const { return m_error; }
    QLineEdit *addressField() const { return m_address; }
    QPushButton *readButton() const { return m_read; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QWidget *readingIndicator() const { return m_readingIndicator; }
    // The option of that object name ("addWebsite", "addDocuments",
    // "getInterviewed", "checkMissing", "makePrecise", "startFromScratch"),
    // when shown.
    ChatSuggestion *option(const QString &name) const;
    QFileDialog *fileDialog() const;

Q_SIGNALS:
    // A reading task ended, read or not.
    void readingEnded();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Pages read from a site while a reply ran, for the next try at it.
    struct KeptPages {
        QUrl website;
        QList<WebsiteReader::Page> pages;
    };
    void rebuild();
    void refresh();
    void fitOptions();
    // Runs `action` behind the consent gate, while this form exists.
    void whenAllowed(std::function<void(AddInformationForm &)> action);

    Environment m_env;
    bool m_askingAddress = false;
    bool m_reading = false;
    std::optional<QString> m_error;
    std::optional<KeptPages> m_kept;
    QWidget *m_options;
    QHBoxLayout *m_optionsRow;
    QList<ChatSuggestion *> m_suggestions;
    QWidget *m_readingIndicator;
    QWidget *m_addressRow;
    QLineEdit *m_address;
    QPushButton *m_read;
    QLabel *m_errorLabel;
    QPointer<QFileDialog> m_dialog;
};

} // namespace wenlo
