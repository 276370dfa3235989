/*
 * Checks that the main window keeps its fonts, geometry and text room whatever skin is applied.
 * initTestCase installs the two skin files once into a temporary key and folder. init gives each
 * case a fresh WindowFixture pointed at them, and cleanup restores the application font and
 * applies no skin. measure turns every named control into a text of font, position and size, which
 * the skin-change case compares against a freshly built window. The other two cases check that
 * texts fit their controls under given font families, and that group box titles leave visible
 * letter pixels under each skin.
 */
#include "WindowFixture.h"
#include "ui/common/SkinSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTreeWidget>

#include <optional>

// Skins change colours and frames only: after any number of changes the window's fonts and sizes are those
// of a fresh start, and every label has the room its text needs.
class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Each case gets a new fixture whose places are replaced by the shared skins key and folder,
    // so every window built in the case lists the test's two skins.
    void init() {
        f = std::make_unique<WindowFixture>();
        f->places = m_skins;
    }
    // m_font is set only by textsHaveRoom, and restoring it here undoes that case's family even
    // when the case fails midway. Applying no skin through a SkinSupport on the test's key leaves
    // the next case starting unskinned.
    void cleanup() {
        f.reset();
        if (m_font)
            QApplication::setFont(*m_font);
        m_font.reset();
        SkinSupport(m_skins.skinsKey, m_skins.skinsFolder).applySkin(SkinSupport::noSkinName());
    }
    void changesLeaveAFreshStart_data();
    void changesLeaveAFreshStart();
    void textsHaveRoom_data();
    void textsHaveRoom();
    void groupTitlesShowWhole_data();
    void groupTitlesShowWhole();

private:
    // Font and size of every text control of the window, by name.
    static QMap<QString, QString> measure(QWidget& window);
    std::unique_ptr<WindowFixture> f;
    // Temporary folder holding the skins key and folder for the whole run; it goes away with the
    // test object.
    QTemporaryDir m_home;
    TestWindowServices::Places m_skins; // the program's own skins, registered in a key of the test
    std::optional<QFont> m_font;        // the application font before a case that set its own
};

// Runs once, before every case.
void TestWindowLayout::initTestCase() {
    // The program's own skins, installed and registered as tools/install-skins.sh does, in a key and a
    // folder of the test.
    m_skins = TestWindowServices::Places::under(m_home.path());
    // The trailing slash matters: the copy below appends file names to it by plain concatenation.
    m_skins.skinsFolder = m_home.filePath("share/Quorvane/Skins/");
    QVERIFY(QDir().mkpath(m_skins.skinsFolder));
    // If either file is missing from TARVEL_SKINS_DIR, QVERIFY fails here, and with initTestCase
    // failed no case runs.
    for (const char* name : {"tarvel-light.rcc", "tarvel-dark.rcc"})
        QVERIFY(QFile::copy(QStringLiteral(TARVEL_SKINS_DIR "/") + name, m_skins.skinsFolder + name));
    // Each key entry maps a skin name to its file name in the folder. sync writes them out before
    // the SkinSupport below reads the same file.
    QSettings key(m_skins.skinsKey, QSettings::IniFormat);
    key.setValue("Light", "tarvel-light.rcc");
    key.setValue("Dark", "tarvel-dark.rcc");
    key.sync();
    QCOMPARE(SkinSupport(m_skins.skinsKey, m_skins.skinsFolder).registeredSkins(), (QStringList{"Dark", "Light"}));
}

// Widgets with no name, or with Qt's own "qt_" names, are left out. An entry looks like "l6:
// DejaVu Sans -1px 10pt w400 at 12,30 80x16", where pixelSize is -1 for a font sized in points.
// For controls placed by a layout or the menu bar, the cut keeps only "l6: DejaVu Sans -1px 10pt
// w400", the text before " at ".
QMap<QString, QString> TestWindowLayout::measure(QWidget& window) {
    QMap<QString, QString> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        const QFont font = w->font();
        QString m = QStringLiteral("%1: %2 %3px %4pt w%5 at %6,%7 %8x%9")
                        .arg(w->objectName(), font.family())
                        .arg(font.pixelSize())
                        .arg(font.pointSizeF())
                        .arg(font.weight())
                        .arg(w->x())
                        .arg(w->y())
                        .arg(w->width())
                        .arg(w->height());
        // A layout or the menu bar may give a skin's paddings room; the window's own geometry is fixed.
        if ((w->parentWidget() && w->parentWidget()->layout()) || qobject_cast<QMenuBar*>(w))
            m = m.section(QStringLiteral(" at "), 0, 0);
        // What a label needs is its text in its font; a skin's paddings may change what a button asks for.
        if (qobject_cast<QLabel*>(w))
            m += QStringLiteral(" hint %1x%2").arg(w->sizeHint().width()).arg(w->sizeHint().height());
        // Keyed by object name, so of two controls sharing a name only the later one's entry is
        // kept.
        out[w->objectName()] = m;
    }
    return out;
}

// Each row is the sequence of skins applied one after another to the same open window.
void TestWindowLayout::changesLeaveAFreshStart_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("dark, light") << QStringList{"Dark", "Light"};
    QTest::newRow("dark, no skin") << QStringList{"Dark", "No skin"};
    QTest::newRow("light, dark, light, no skin") << QStringList{"Light", "Dark", "Light", "No skin"};
    QTest::newRow("no skin, dark") << QStringList{"No skin", "Dark"};
}

// The fresh measurement comes from a window built and destroyed in its own scope. A second window
// then takes every change in turn and is measured after each one.
void TestWindowLayout::changesLeaveAFreshStart() {
    QFETCH(QStringList, changes);
    // A fresh start without a skin.
    f->settings.setText(Settings::Key::Skin, SkinSupport::noSkinName());
    QMap<QString, QString> fresh;
    {
        auto w = f->makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        fresh = measure(*w);
    }
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (const QString& skin : changes) {
        w->dxBarCmbSkinChange(skin);
        // Confirms the change took effect: the window is skinned exactly when the name differs
        // from noSkinName().
        QCOMPARE(w->skins().skinned(), skin != SkinSupport::noSkinName());
        QTest::qWait(0); // whatever the style leaves to the event loop
        const QMap<QString, QString> after = measure(*w);
        // The same set of names comes first, so no named control may appear or disappear with a
        // skin.
        QCOMPARE(after.keys(), fresh.keys());
        // Differences are gathered as "fresh / after" pairs and warned one by one, so a failure
        // lists every control that changed, not only the first.
        QStringList differ;
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            if (after.value(it.key()) != it.value())
                differ << it.value() + " / " + after.value(it.key());
        for (const QString& d : differ)
            qWarning("%s: %s", qPrintable(skin), qPrintable(d));
        QCOMPARE(differ, QStringList());
    }
}

// Two families, each with and without the banner; rows for a family that is not installed are
// skipped inside the case.
void TestWindowLayout::textsHaveRoom_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("banner");
    for (const char* family : {"DejaVu Sans", "Noto Sans"}) {
        QTest::addRow("%s", family) << QString::fromLatin1(family) << true;
        QTest::addRow("%s, no banner", family) << QString::fromLatin1(family) << false;
    }
}

void TestWindowLayout::textsHaveRoom() {
    QFETCH(QString, family);
    QFETCH(bool, banner);
    if (!QFontDatabase::families().contains(family))
        QSKIP("font not installed");
    // The application font is saved before it is replaced so that cleanup can put it back. A
    // skipped row never gets here and leaves m_font empty.
    m_font = QApplication::font();
    QFont font(family);
    font.setPointSize(10);
    QApplication::setFont(font);
    // Rows without the banner set the Advertising setting to "1" before the window is built.
    if (!banner)
        f->settings.setText(Settings::Key::Advertising, "1");
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The longest texts the panel shows.
    const QMap<QString, QString> widest{{"l50", "Текущая запись поставлена с программой"},
                                        {"l4", "из системы \"КонсультантПлюс\""},
                                        {"l5", "Номинал валюты: 100000"},
                                        {"l6", "28.12.2026"},
                                        {"l7", "28.12.2026"},
                                        {"l8", "28.12.2026"},
                                        {"l1", "999999"},
                                        {"l2", "999999"},
                                        {"l3", "999999"},
                                        {"Skl", "USD"},
                                        {"Skl2", "рублей"}};
    // The labels get the longest texts before anything is measured, so the checks below see the
    // widest case.
    for (auto it = widest.begin(); it != widest.end(); ++it)
        control<QLabel>(w.get(), it.key().toLatin1())->setText(it.value());
    QStringList cut;
    // Width a control's text needs. For a label it is the text's advance. For a radio button it is
    // the whole size hint, indicator included. For any other button it is the text's advance plus
    // 8 pixels. It is only called on labels and buttons.
    auto textWidth = [](QWidget* c) {
        if (auto* label = qobject_cast<QLabel*>(c))
            return label->fontMetrics().horizontalAdvance(label->text());
        auto* button = qobject_cast<QAbstractButton*>(c);
        // A push button's own margins are the style's; its text needs a few pixels either side.
        return qobject_cast<QRadioButton*>(c) ? button->sizeHint().width()
                                              : button->fontMetrics().horizontalAdvance(button->text()) + 8;
    };
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith("qt_"))
            continue;
        auto* label = qobject_cast<QLabel*>(c);
        auto* button = qobject_cast<QAbstractButton*>(c);
        // Only buttons and labels without a pixmap are checked; every other control is skipped.
        if ((!label || !label->pixmap().isNull()) && !button)
            continue;
        // The whole text inside the control, and the control inside its box.
        if (label && label->wordWrap()) {
            // A word-wrapped label counts as cut when the height it needs at its current width
            // exceeds its height. Any other checked control counts as cut when its text is wider,
            // or one line taller, than the control itself.
            if (label->heightForWidth(label->width()) > label->height())
                cut << QStringLiteral("%1 %2x%3 wraps to %4")
                           .arg(c->objectName())
                           .arg(c->width())
                           .arg(c->height())
                           .arg(label->heightForWidth(label->width()));
        } else if (textWidth(c) > c->width() || c->fontMetrics().height() > c->height())
            cut << QStringLiteral("%1 %2x%3 needs %4x%5")
                       .arg(c->objectName())
                       .arg(c->width())
                       .arg(c->height())
                       .arg(textWidth(c))
                       .arg(c->fontMetrics().height());
        // A direct child of a group box counts as reaching the frame when its last pixel column is
        // past the box's width less 3. For a box 200 wide, that is any column after 197.
        if (QWidget* box = c->parentWidget(); qobject_cast<QGroupBox*>(box) && c->geometry().right() > box->width() - 3)
            cut << QStringLiteral("%1 reaches the frame of %2").arg(c->objectName(), box->objectName());
    }
    // A caption and its value keep apart.
    const std::pair<const char*, const char*> pairs[] = {{"l51", "l6"}, {"l52", "l7"}, {"l53", "l8"},
                                                         {"l54", "l1"}, {"l55", "l2"}, {"l56", "l3"}};
    // A caption and its value on the same row need the caption's text plus a 4-pixel gap to end at
    // or before the value. A caption at x 10 with text 60 wide needs the value at x 74 or more.
    for (const auto& [caption, value] : pairs) {
        auto* c = control<QLabel>(w.get(), caption);
        auto* v = control<QLabel>(w.get(), value);
        if (c->y() == v->y() && c->x() + textWidth(c) + 4 > v->x())
            cut << QStringLiteral("%1 runs into %2").arg(QLatin1String(caption), QLatin1String(value));
    }
    // Each tree entry needs its indented left edge, plus its text, plus 4 pixels to fit inside the
    // viewport's width.
    auto* tree = control<QTreeWidget>(w.get(), "List");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect r = tree->visualItemRect(*it);
        const int needed = r.left() + tree->fontMetrics().horizontalAdvance((*it)->text(0)) + 4;
        if (needed > tree->viewport()->width())
            cut << QStringLiteral("tree entry %1 needs %2 of %3")
                       .arg((*it)->text(0))
                       .arg(needed)
                       .arg(tree->viewport()->width());
    }
    // Every cut is warned before the single comparison, so one failure names all of them.
    for (const QString& c : cut)
        qWarning("%s", qPrintable(c));
    QCOMPARE(cut, QStringList());
}

// One row per skin, the no-skin row included.
void TestWindowLayout::groupTitlesShowWhole_data() {
    QTest::addColumn<QString>("skin");
    for (const char* skin : {"No skin", "Light", "Dark"})
        QTest::newRow(skin) << QString::fromLatin1(skin);
}

void TestWindowLayout::groupTitlesShowWhole() {
    QFETCH(QString, skin);
    // The skin is chosen in the settings before the window is built, so it is applied at start
    // rather than by a later change.
    f->settings.setText(Settings::Key::Skin, skin);
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->skins().skinned(), skin != SkinSupport::noSkinName());
    QStringList covered;
    // Hidden boxes and boxes with a blank title have nothing to show and are skipped.
    for (QGroupBox* box : w->findChildren<QGroupBox*>()) {
        if (!box->isVisible() || box->title().trimmed().isEmpty())
            continue;
        // The option carries the box's state, its title and both subcontrols, so the style returns
        // the label rectangle it paints into.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The lowest third of the small letters, down to the baseline: some of its pixels differ from the ground
        // when the letters show there.
        const QFontMetrics metrics(box->font());
        // The title is centred vertically in that rectangle. For example, title top 0, height 20,
        // font height 16, ascent 13 and x-height 9 give a baseline of 0 + 2 + 13 = 15. The strip
        // then starts at 15 - 3 = 12, four rows high.
        const int baseline = title.top() + (title.height() - metrics.height()) / 2 + metrics.ascent();
        const int top = baseline - metrics.xHeight() / 3;
        const QImage image = box->grab(QRect(title.left(), top, title.width(), baseline + 1 - top)).toImage();
        // The strip's top-right pixel is taken as the ground colour that letter pixels are counted
        // against.
        const QRgb ground = image.pixel(image.width() - 1, 0);
        int letters = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                letters += image.pixel(x, y) != ground;
        // Fewer than 10 pixels differing from the ground means the title did not show, and the box
        // is reported.
        if (letters < 10)
            covered << box->objectName() + " \"" + box->title().trimmed() + "\"";
    }
    QCOMPARE(covered, QStringList());
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
