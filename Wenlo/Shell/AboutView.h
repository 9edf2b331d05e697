#pragma once

// The About window's content: the mark and name, the tagline, the version,
// the update check, the product's links and a short footer.

#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

namespace wenlo {

class AppUpdater;
class LinkOpener;

// "Version 1.2 (45)"; a missing value is "?".
QString appVersionText(const QString &shortVersion, const QString &build);

// Whether this program was built for development (assertions on) rather
// than as a release.
bool isDevelopmentBuild();
// The line that stands where the update check would: only a development
// build calls itself one.
QString updatesOffText(bool developmentBuild);

struct ProductLinks {
    QString websiteLabel;
    QUrl website;
    QUrl privacy;
    QUrl terms;
    QUrl contact;
    QString legalNotice;

    // The product's addresses; the Norwegian pages when `localization` is
    // exactly "nb".
    static ProductLinks forLocalization(const QString &localization);
};

class AboutView : public QWidget
{
    Q_OBJECT
public:
    AboutView(AppUpdater &updater, LinkOpener &links, const QString &localization, QWidget *parent = nullptr);

    QLabel *versionLabel() const { return m_version; }
    QPushButton *checkButton() const { return m_check; }

private:
    QLabel *m_version;
    QPushButton *m_check = nullptr;
};

} // namespace wenlo
