/*
 * Drives a full main window through its commands and checks what each one leaves in the tables,
 * labels, settings and prompts. Each case calls makeWindow after it has prepared any settings or
 * database rows, because the window reads them when it is built. That window sits on a temporary
 * working folder, a test database, a settings file and scripted prompts that init creates fresh
 * for each case. cleanup takes these down in the reverse order and puts back the previous working
 * folder. The cases cover import from a file, download from a local HTTP server, proxy settings,
 * an unreadable settings file, menu and key commands, and the help window.
 */
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestHttpServer.h"
#include "TestWindowServices.h"
#include "common/NumberText.h"
#include "common/Settings.h"
#include "net/ConnectionSettings.h"
#include "ui/commands/TfrmSet.h"
#include "ui/common/HelpContents.h"
#include "ui/common/HelpWindow.h"
#include "ui/common/MaskedDateEdit.h"
#include "ui/common/TAboutForm.h"
#include "ui/common/WebSites.h"
#include "ui/main/MainMenu.h"
#include "ui/main/TfrmBase.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

// The commands of the update-mode pages and the connection settings, reached from the main window.
class TestMainWindowCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importFromTheFilePage();
    void downloadFromTheInternetPage();
    void connectionSettingsAppliedAtStartAndFromTheDialog();
    void garbageSettingsStillStart();
    void menuReachesTheCommands();
    void helpWindowShowsPagesAndFollowsLinks();

private:
    std::unique_ptr<TfrmBase> makeWindow();
    // Expects a QLabel with this object name under the window, because the result of findChild is
    // used without a check.
    QString label(TfrmBase& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TestWindowServices> m_services; // the one window's of a case
    // Passed to the services so that numbers and dates come out in the Russian regional format
    // that the expected texts use.
    RegionalSettings m_regional = RegionalSettings::russian();
    // Saved by init and restored by cleanup, because init makes the temporary folder the process's
    // current directory.
    QString m_previousDir;
    // Supplies the file name that the open dialog returns and records every message shown. The
    // member lives across cases, so init clears it.
    ScriptedPrompts m_prompts;
    // Set to testToday() in init so that date-dependent output is the same on every run.
    Clock m_clock;
};

// The temporary folder becomes current before the database and settings are made. Files the window
// writes relative to the working folder, such as the temp.xml that the download case checks, then
// land inside it.
void TestMainWindowCommands::init() {
    m_previousDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_dir->path());
    m_db = std::make_unique<TestDb>();
    m_settings = std::make_unique<Settings>(m_dir->filePath("Vendrick.ini"));
    m_clock.setToday(testToday());
    m_prompts.clear();
}

// The services were built from references to the database and settings, so they go first. The old
// directory is restored before m_dir is reset, because QTemporaryDir deletes its folder when it is
// destroyed.
void TestMainWindowCommands::cleanup() {
    m_services.reset();
    m_settings.reset();
    m_db.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
    // The download case points the program at its local server through this variable, so it is
    // removed before the next case.
    qunsetenv("TARVEL_SERVICE");
}

// Builds the services from the current database, settings, regional settings and clock, with the
// places under the temporary folder. The window gets an empty argument list. Replacing m_services
// means each case runs one window.
std::unique_ptr<TfrmBase> TestMainWindowCommands::makeWindow() {
    m_services = std::make_unique<TestWindowServices>(m_db->db(), *m_settings, m_regional, m_clock,
                                                      TestWindowServices::Places::under(m_dir->path()));
    return std::make_unique<TfrmBase>(m_services->services(m_prompts), QStringList{});
}

// With the Dollar series selected, rb2 is already checked. Clicking btnUpd asks the scripted
// prompts for a file, imports it, and reports once with the number of added records. That number
// must then match the table's record count and the l1 and l2 labels.
void TestMainWindowCommands::importFromTheFilePage() {
    auto w = makeWindow();
    w->selectSeries(Series::Dollar);
    QVERIFY(w->findChild<QRadioButton*>("rb2")->isChecked());
    // The open dialog returns this path, and the dialog's filter is recorded in
    // m_prompts.lastFilter.
    m_prompts.setNextFileName(TARVEL_TEST_BUILD_DATA "/import/consultant-usd.866.txt");
    QTest::mouseClick(w->findChild<QWidget*>("btnUpd"), Qt::LeftButton);
    QCOMPARE(m_prompts.lastFilter, QStringLiteral("Text files (*.txt)|*.txt"));
    const QStringList reports = m_prompts.texts(ScriptedPrompts::Kind::Message);
    QCOMPARE(reports.size(), 1);
    // QVERIFY2 prints the actual report text when the start of the message differs.
    QVERIFY2(reports[0].startsWith("Имеющиеся записи не были изменены.\nДобавлено записей: "), qPrintable(reports[0]));
    const int added = w->counters().added;
    QVERIFY(added > 0);
    QCOMPARE(w->activeTable().recordCount(), added);
    QCOMPARE(label(*w, "l2"), QString::number(added));
    QCOMPARE(label(*w, "l1"), QString::number(added));
    QCOMPARE(label(*w, "l4"), QStringLiteral("из системы \"КонсультантПлюс\""));
    // The express box describes the current record of the imported series.
    QCOMPARE(w->findChild<QGroupBox*>("gb5")->title(),
             "Экспресс-расчет на " + w->activeTable().displayText(u"CURDATE"));
    // val2 shows the rate of one unit: KURS divided by NOMINAL, formatted with Russian settings.
    // For example, KURS 300 with NOMINAL 100 shows as 3.
    QCOMPARE(w->findChild<QLineEdit*>("val2")->text(),
             formatGeneral(w->activeTable().asFloat(u"KURS") / w->activeTable().asInteger(u"NOMINAL"),
                           RegionalSettings::russian()));
    QCOMPARE(label(*w, "Skl"), QStringLiteral("USD"));
}

// A local server answers once with two records, on 02.03.2001 and 03.03.2001. TARVEL_SERVICE makes
// the program send its request to that server. The database already holds an entry for 02.03.2001,
// so the test can check that the served record for that day does not replace it.
void TestMainWindowCommands::downloadFromTheInternetPage() {
    TestHttpServer server;
    server.serve(TestReply::ok("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01239\">"
                               "<Record Date=\"02.03.2001\" Id=\"R01239\"><Nominal>1</Nominal><Value>26,1400</Value>"
                               "</Record><Record Date=\"03.03.2001\" Id=\"R01239\"><Nominal>1</Nominal>"
                               "<Value>26,2000</Value></Record></ValCurs>"));
    qputenv("TARVEL_SERVICE", server.base().toUtf8());
    m_db->add("EUR", QDate(2001, 3, 2), 1, 30.0, 0, QDate(2001, 3, 4));
    auto w = makeWindow();
    // The download is started with the window shown and exposed on screen.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->selectSeries(Series::Euro);
    // rb4 switches the update page to downloading, where the Date1 and Date2 range and btnGet take
    // effect.
    w->findChild<QRadioButton*>("rb4")->click();
    w->findChild<MaskedDateEdit*>("Date1")->setDate(QDate(2001, 3, 1));
    w->findChild<MaskedDateEdit*>("Date2")->setDate(QDate(2001, 3, 5));
    QTest::mouseClick(w->findChild<QWidget*>("btnGet"), Qt::LeftButton);
    // The transfer is asynchronous, so QTRY_COMPARE keeps the event loop running until the two
    // records appear or its timeout ends.
    QTRY_COMPARE(w->activeTable().recordCount(), 2);
    // The window is usable again once the download has finished.
    QVERIFY(w->isEnabled());
    // The express box and the panel describe the current record after the download.
    QCOMPARE(w->findChild<QGroupBox*>("gb5")->title(),
             "Экспресс-расчет на " + w->activeTable().displayText(u"CURDATE"));
    QCOMPARE(w->findChild<QLineEdit*>("val2")->text(),
             formatGeneral(w->activeTable().asFloat(u"KURS"), RegionalSettings::russian()));
    QCOMPARE(label(*w, "l1"), QStringLiteral("2"));
    QCOMPARE(server.requestCount(), 1);
    // The range 01.03.2001 to 05.03.2001 goes into the query as date_req1 and date_req2 in
    // dd.MM.yyyy form.
    QVERIFY2(server.requests()[0].target.endsWith("date_req1=01.03.2001&date_req2=05.03.2001&VAL_NM_RQ=R01239"),
             server.requests()[0].target.constData());
    // The typed record stays; the new one comes from the internet, without DT.
    w->activeTable().first();
    QCOMPARE(w->activeTable().displayText(u"CURDATE"), QStringLiteral("03.03.2001"));
    QCOMPARE(w->activeTable().asInteger(u"UPD"), 3);
    w->activeTable().next();
    QCOMPARE(w->activeTable().asFloat(u"KURS"), 30.0);
    QVERIFY(QFile::exists(m_dir->filePath("temp.xml")));
    // l8 shows the latest date held in the series after the download.
    QCOMPARE(label(*w, "l8"), QStringLiteral("03.03.2001"));
}

// The stored settings turn on an HTTP proxy with a user and an encoded password. The window
// applies them to its HTTP client when it is built, with no SOCKS server, and writes the working
// folder into the Path setting.
void TestMainWindowCommands::connectionSettingsAppliedAtStartAndFromTheDialog() {
    m_settings->writeFirstStartDefaults();
    m_settings->setValues({{Settings::Key::Enab, 1},
                           {Settings::Key::ProxyIP, "127.0.0.1"},
                           {Settings::Key::ProxyPort, 3128},
                           {Settings::Key::Socket, 3},
                           {Settings::Key::EnabAuth, 1},
                           {Settings::Key::Name, "alice"},
                           {Settings::Key::Pass, EncodePass("secret")}});
    auto w = makeWindow();
    const ConnectionSettings applied = w->httpClient().connectionSettings();
    QCOMPARE(applied.proxy.server, QStringLiteral("127.0.0.1"));
    QCOMPARE(applied.proxy.port, 3128);
    QCOMPARE(applied.proxy.user, QStringLiteral("alice"));
    QCOMPARE(applied.proxy.password, QStringLiteral("secret"));
    QCOMPARE(applied.socks.version, SocksVersion::None);
    // At start the window records the current directory, which init made the temporary folder.
    QCOMPARE(m_settings->text(Settings::Key::Path), QDir::currentPath());

    // F9's command: the dialog opens on the stored values; turning the proxy off applies at once.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmSet*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QAbstractButton*>("chkProxy")->click();
        dialog->btnApplyClick();
    });
    // Returns only after the dialog closes. By then the proxy is off in the settings and in the
    // client.
    w->N28Click();
    QCOMPARE(m_settings->number(Settings::Key::Enab), 0);
    QCOMPARE(w->httpClient().connectionSettings().proxy.server, QString());
}

// The settings file is rewritten with unreadable and out-of-range values. The window must still
// start: it shows the banner and the existing record, uses no proxy or SOCKS server, and shows no
// prompt.
void TestMainWindowCommands::garbageSettingsStillStart() {
    {
        QFile f(m_dir->filePath("Vendrick.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "[Settings]\nEnab=yes please\nAdvertising=\xff\xfe\nSkin=\x01\x02\nProxyIP=;;;\nProxyPort=-99999999999\n"
            "Socket=42\nEnabAuth=maybe\nName=\nPass=12x\nCountry=\nLang=../../etc/passwd\nPath=\n");
    }
    // init's Settings was opened before the file was written, so a new one is made over the
    // rewritten file.
    m_settings = std::make_unique<Settings>(m_dir->filePath("Vendrick.ini"));
    m_db->add("USD", QDate(2009, 1, 10), 1, 29.3804, 1);
    auto w = makeWindow();
    QVERIFY(w->bannerShown());
    QCOMPARE(w->activeTable().recordCount(), 1);
    QCOMPARE(w->httpClient().connectionSettings().proxy.server, QString());
    QCOMPARE(w->httpClient().connectionSettings().socks.version, SocksVersion::None);
    // No message or question was shown at start, despite the bad values.
    QVERIFY(m_prompts.shown.isEmpty());
}

// Receives the addresses the program asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Collects the addresses in the order the program asked for them.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name passed to setUrlHandler, so the slot must stay
    // called open.
    void open(const QUrl& url) { urls << url; }
};

// The file and https handlers send every openUrl call to the catcher instead of the system. Each
// later step checks the catcher's count against the count left by the step before it.
void TestMainWindowCommands::menuReachesTheCommands() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The menu spans the top of the window at a width of 651 and a height of MainMenu::kHeight.
    QCOMPARE(w->menu()->geometry(), QRect(0, 0, 651, MainMenu::kHeight));

    // F1: the help file of the working directory, without waiting, where a viewer of it is registered; the
    // program's own help window elsewhere.
    QFile chm(m_dir->filePath("Vendrick.chm"));
    QVERIFY(chm.open(QIODevice::WriteOnly));
    chm.close();
    QTest::keyClick(w.get(), Qt::Key_F1);
    // Which branch runs depends on whether the system has a viewer registered for the help file.
    if (HelpContents::viewerRegistered()) {
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0].toLocalFile(), m_dir->filePath("Vendrick.chm"));
    } else {
        QVERIFY(catcher.urls.isEmpty());
        QVERIFY(w->helpWindow() && w->helpWindow()->isVisible());
        w->helpWindow()->close();
    }
    // F1 may already have added one address, so the banner checks count from this value.
    const qsizetype opened = catcher.urls.size();

    // F9: the connection settings dialog.
    bool dialogShown = false;
    // As in the settings case, the timer fires inside the modal dialog, which is cancelled at
    // once. F9 returns only after the dialog closes.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmSet*>(QApplication::activeModalWidget());
        dialogShown = dialog != nullptr;
        if (dialog)
            dialog->btnCancelClick();
    });
    QTest::keyClick(w.get(), Qt::Key_F9);
    QVERIFY(dialogShown);

    // "О программе...": the about box, through the window's dialog runner.
    QString aboutTitle;
    // The runner replaces the modal run of the window's dialogs and returns 0 as their result, so
    // no dialog loop is entered. It records the title only for the about box.
    w->setDialogRunner([&](QDialog& dialog) {
        if (qobject_cast<TAboutForm*>(&dialog))
            aboutTitle = dialog.windowTitle();
        return 0;
    });
    // The signal is emitted directly, as the menu item would emit it.
    emit w->menu()->aboutRequested();
    QCOMPARE(aboutTitle, QStringLiteral("О программе"));

    // The banner opens the maker's site: once on a click, twice on a double click (its click and itself).
    QWidget* banner = w->findChild<QWidget*>("Image1");
    QTest::mouseClick(banner, Qt::LeftButton);
    QCOMPARE(catcher.urls.size(), opened + 1);
    QCOMPARE(catcher.urls.last(), QUrl(WebSites::kProgramsSite));
    // What the system delivers for a double click: press, release, double click, release.
    QTest::mousePress(banner, Qt::LeftButton);
    QTest::mouseRelease(banner, Qt::LeftButton);
    QTest::mouseDClick(banner, Qt::LeftButton);
    QTest::mouseRelease(banner, Qt::LeftButton);
    // The four events give two opens: one for the first click and one for the double click, which
    // makes three in total after the earlier single click.
    QCOMPARE(catcher.urls.size(), opened + 3);
    QCOMPARE(catcher.urls.last(), QUrl(WebSites::kProgramsSite));

    // A country chosen in the menu is stored and nothing else changes.
    emit w->menu()->countryChosen("Ukraine");
    QCOMPARE(m_settings->text(Settings::Key::Country), QStringLiteral("Ukraine"));
    // The catcher is a local and dies at the end of the function, so the handlers are removed
    // before that.
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
}

// The help pages are copied into a share/tarvel/help folder, and XDG_DATA_DIRS is pointed at
// share. That makes HelpContents::pagesDir resolve to the copy.
void TestMainWindowCommands::helpWindowShowsPagesAndFollowsLinks() {
    // The pages where an installed copy keeps them: a "tarvel/help" folder among the system's data folders.
    const QString pages = m_dir->filePath("share/tarvel/help");
    QVERIFY(QDir().mkpath(pages));
    for (const QFileInfo& page : QDir(TARVEL_SOURCE_DIR "/help").entryInfoList({"*.html", "*.css", "*.hhc"}))
        QVERIFY(QFile::copy(page.filePath(), pages + '/' + page.fileName()));
    const QByteArray previous = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", m_dir->filePath("share").toUtf8());
    // The paths are compared after canonicalFilePath, because the temporary folder may be reached
    // through a symbolic link.
    QCOMPARE(QFileInfo(HelpContents::pagesDir()).canonicalFilePath(), QFileInfo(pages).canonicalFilePath());

    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->N9Click();
    // The variable is restored right after the window has opened help, so later code sees the
    // system's data folders again.
    qputenv("XDG_DATA_DIRS", previous);
    // Where a viewer is registered, the help file opens there, and the window's own help window is
    // not shown.
    if (HelpContents::viewerRegistered())
        QSKIP("a viewer of the help file is registered on this system");
    HelpWindow* help = w->helpWindow();
    QVERIFY(help && help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->currentPage(), QStringLiteral("index.html"));
    QVERIFY(help->browser()->toPlainText().contains("Tarvel — общие сведения"));

    // The contents: the pages of the help file's contents, nested as there.
    QTreeWidget* contents = help->contents();
    QCOMPARE(contents->topLevelItem(0)->text(0), QStringLiteral("Tarvel — общие сведения"));
    QTreeWidgetItem* express = nullptr;
    QTreeWidgetItem* garant = nullptr;
    // The iterator walks every item at every depth, so entries are found however deeply they are
    // nested.
    for (QTreeWidgetItemIterator it(contents); *it; ++it) {
        if ((*it)->text(0) == "Экспресс-расчет")
            express = *it;
        if ((*it)->text(0) == "Выгрузки Гаранта")
            garant = *it;
    }
    QVERIFY(express && garant);
    QCOMPARE(garant->parent()->text(0), QStringLiteral("Импорт из текстового файла"));
    QCOMPARE(garant->parent()->parent()->text(0), QStringLiteral("Способы обновления данных"));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the item's
    // center.
    const QRect item = contents->visualItemRect(express);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(help->currentPage(), QStringLiteral("express.html"));

    // A link of the page, clicked, opens its page and marks it in the contents.
    help->showPage("index.html");
    QTextBrowser* browser = help->browser();
    const QTextCursor found = browser->document()->find("Показатели и таблицы");
    QVERIFY(!found.isNull());
    QTextCursor inside(browser->document());
    // Placing the cursor three characters into the found text makes the click land inside the link
    // rather than on its edge.
    inside.setPosition(found.selectionStart() + 3);
    // Scrolling before and after setting the cursor brings the link into view, so cursorRect gives
    // a point that is inside the viewport.
    browser->ensureCursorVisible();
    browser->setTextCursor(inside);
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    // The link leads to series.html. The contents tree then selects the matching entry.
    QCOMPARE(help->currentPage(), QStringLiteral("series.html"));
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("Показатели и таблицы"));
    QVERIFY(browser->toPlainText().contains("Показатели и таблицы"));
}

QTEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindowcommands.moc"
