#include "WindowFixture.h"
#include "shell/AppPaths.h"
#include "ui/common/SkinSupport.h"
#include "ui/main/MainMenu.h"

#include <QComboBox>
#include <QSettings>
#include <QStandardPaths>

// The main window works with the services it is handed: a test window sees the skins and the language files
// of its own folders, not those of the user's key or the system's data folders.
class TestTfrmBaseServices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void skinsOnlyFromItsOwnKey();
    void catalogueFromItsOwnFolder();

private:
    static void write(const QString& path, const QByteArray& bytes);
    std::unique_ptr<WindowFixture> f;
    // Where the user's key and the system's data folders are looked for in these cases, with entries of
    // their own that no test window may show.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    QByteArray m_dataDirs;
};

void TestTfrmBaseServices::init() {
    f = std::make_unique<WindowFixture>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    m_dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", m_elsewhere->filePath("share").toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_elsewhere->filePath("config"));
}

void TestTfrmBaseServices::cleanup() {
    f.reset();
    qputenv("XDG_DATA_DIRS", m_dataDirs);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    m_elsewhere.reset();
}

void TestTfrmBaseServices::write(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestTfrmBaseServices::skinsOnlyFromItsOwnKey() {
    {
        QSettings user(QSettings::IniFormat, QSettings::UserScope, "Quorvane", "Skins");
        user.setValue("Stray", "stray.rcc");
    }
    // The stray skin is where a window that built its own skins would look.
    QCOMPARE(SkinSupport().registeredSkins(), QStringList{"Stray"});
    QCOMPARE(SkinSupport().skinsFolder(), m_elsewhere->filePath("share/Quorvane/Skins/"));
    {
        QSettings own(f->places.skinsKey, QSettings::IniFormat);
        own.setValue("Winter", "winter.rcc");
        own.setValue("Autumn", "autumn.rcc");
    }
    auto w = f->makeWindow();
    QComboBox* combo = w->menu()->skinCombo();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, (QStringList{"Autumn", "Winter", SkinSupport::noSkinName()}));
    QCOMPARE(w->skins().registeredSkins(), (QStringList{"Autumn", "Winter"}));
    QCOMPARE(w->skins().skinsFolder(), f->places.skinsFolder);
}

void TestTfrmBaseServices::catalogueFromItsOwnFolder() {
    write(m_elsewhere->filePath("share/tarvel/Lang/English.lng"), "[Menu]\nExit=Stray\n");
    // The stray catalogue is where a window that looked up the program's folder itself would find it.
    QCOMPARE(AppPaths::langDir(), m_elsewhere->filePath("share/tarvel/Lang"));
    write(f->places.programDir + "/Lang/English.lng", "[Menu]\nExit=Quit\n");
    write(f->places.programDir + "/Lang/French.lng", "[Menu]\nExit=Quitter\n");
    f->settings.setText(Settings::Key::Lang, "English");

    auto w = f->makeWindow();
    QCOMPARE(w->catalogue().menu.value(u"Exit"), QStringLiteral("Quit"));
    // The language picked in the menu comes from the same folder.
    w->dxBarImgCmbInterfaceChange("French");
    QCOMPARE(f->settings.lang(), std::optional<QString>("French"));
    QCOMPARE(w->catalogue().menu.value(u"Exit"), QStringLiteral("Quitter"));
}

QTEST_MAIN(TestTfrmBaseServices)
#include "tst_tfrmbaseservices.moc"
