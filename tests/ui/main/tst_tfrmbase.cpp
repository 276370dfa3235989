/*
 * Tests the main window as built by a WindowFixture, which holds the database, the settings, the
 * clock and the scripted prompts for one test. init gives every test, and every data row, a fresh
 * fixture, and cleanup drops it, so no window, record or remembered setting carries over.
 * fillFixture seeds records for each series. Tests build the window with makeWindow, with
 * command-line arguments where needed, and drive it either by calling its handlers (selectEntry,
 * FormActivate, ValComboChange) or by real mouse and key events once the window is exposed. Checks
 * find controls by object name and compare them with the active table and with the prompts the
 * fixture recorded.
 */
#include "WindowFixture.h"
#include "ui/common/MaskedDateEdit.h"
#include "ui/main/IndicatorGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

// Each slot ending in _data feeds rows to the slot of the same name without the suffix, and QtTest
// calls init before and cleanup after every one of those rows.
class TestTfrmBase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsDollarSeriesNewestFirst();
    void controlsInBothLayouts_data();
    void controlsInBothLayouts();
    void firstStartWritesDefaults();
    void treeEntries();
    void navigation_data();
    void navigation();
    void updateModePages_data();
    void updateModePages();
    void mrotVariantLeavesRefinAlone_data();
    void mrotVariantLeavesRefinAlone();
    void commandLine_data();
    void commandLine();
    void commandLineViewComesBack();
    void activationAfterOwnDialogOnly();
    void dateRangeFields();
    void gridClicksRecalculate();
    void rowMarkFollowsTheRecord();
    void tabWalksTheControls_data();
    void tabWalksTheControls();
    void ctrlDeleteAsksFirst();

private:
    void fillFixture();
    // Owned per test: created in init and reset in cleanup, so a window built from it never sees
    // another test's database or settings.
    std::unique_ptr<WindowFixture> f;
};

void TestTfrmBase::init() {
    f = std::make_unique<WindowFixture>();
}

void TestTfrmBase::cleanup() {
    f.reset();
}

// Two USD records give the dollar grid its two rows, newest first. DEM and CAD are reached through
// ValCombo on the entry of other currencies. The two MROT dates let the command-line tests find
// 01.09.2007 and miss 02.09.2007. The inflation and price records carry a text period and a second
// date in place of a numeric RAZMER.
void TestTfrmBase::fillFixture() {
    f->db.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1);
    f->db.add("USD", QDate(2009, 1, 14), 1, 29.9, 2);
    f->db.add("EUR", QDate(2009, 1, 15), 1, 41.0, 2);
    f->db.add("DEM", QDate(2001, 12, 29), 1, 14.5, 1);
    f->db.add("CAD", QDate(2009, 1, 16), 1, 24.1, 3);
    f->db.add("MROT", QDate(2009, 1, 1), 100, 4330, 1);
    f->db.add("MROT", QDate(2007, 9, 1), 100, 2300, 1);
    f->db.add("refin", QDate(2008, 12, 1), 13, 12.5, 1);
    f->db.add("infl", QDate(2002, 1, 1), "I квартал 2002 г.", 1.036, 0, QDate(2002, 5, 1));
    f->db.add("price", QDate(2002, 1, 1), "январь 2002 г.", 103.1, 0, QDate(2002, 2, 1));
}

void TestTfrmBase::showsDollarSeriesNewestFirst() {
    fillFixture();
    auto w = f->makeWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvel"));
    // With the banner shown; controlsInBothLayouts checks the 98-pixel shorter height once the
    // banner is off.
    QCOMPARE(w->size(), QSize(651, 536));
    QVERIFY(w->bannerShown());
    QCOMPARE(&w->activeTable(), &w->store().tKurs);
    QCOMPARE(w->activeTable().tableName(), QStringLiteral("USD"));
    QCOMPARE(w->selectedIndex(), 1);

    auto* grid = control<IndicatorGrid>(w.get(), "grKurs");
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Курс"));
    // The value column's width is fixed rather than fitted to its contents.
    QCOMPARE(grid->columnWidth(1), 75);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("14.01.2009"));
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("29,3804"));
    // Cells cannot be edited in place, so a double click or a typed key cannot change a record
    // from the grid.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));

    // Start-up leaves the panel filled, the file page shown and the currency list on its first row.
    QCOMPARE(control<QLabel>(w.get(), "l1")->text(), QStringLiteral("2"));
    QCOMPARE(control<QLabel>(w.get(), "l8")->text(), QStringLiteral("14.01.2009"));
    QCOMPARE(control<QLabel>(w.get(), "Cap")->text(), QStringLiteral("Курсы валют - Доллар США"));
    QCOMPARE(control<QStackedWidget>(w.get(), "nbAppl")->currentIndex(), 1);
    auto* combo = control<QComboBox>(w.get(), "ValCombo");
    QCOMPARE(combo->count(), 64); // every currency of the catalogue but the dollar and the euro
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->itemText(44), QStringLiteral("Китайский юань"));
    QCOMPARE(combo->itemText(13), QStringLiteral("Немецкая марка"));
    QCOMPARE(combo->itemText(5), QStringLiteral("Греческий драхм"));
    QVERIFY(!combo->isEditable());
    QCOMPARE(control<QLineEdit>(w.get(), "val2")->text(), QStringLiteral("29,9"));

    // The grid and the table's cursor follow each other.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // QTRY polls the event loop, because the grid takes its current row only once the shown window
    // has processed its events.
    QTRY_COMPARE(grid->currentIndex().row(), 0);
    // A real click on row 1 must move the table's cursor, and moving the cursor with first() must
    // move the grid back; each check covers one direction.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(w->activeTable().currentRow(), 1);
    w->activeTable().first();
    QTRY_COMPARE(grid->currentIndex().row(), 0);
    QVERIFY(f->prompts.shown.isEmpty());
}

// Every control is checked twice by controlsInBothLayouts: at the listed geometry with the banner,
// then without it. Rows marked true move up 98 pixels; rows marked false keep the same geometry in
// both layouts.
void TestTfrmBase::controlsInBothLayouts_data() {
    QTest::addColumn<QString>("name");
    // With the banner. The left column is 9 pixels wider than first drawn, for the captions of the update modes.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("moves");
    QTest::newRow("List") << "List" << QRect(3, 121, 194, 208) << true;
    QTest::newRow("pan") << "pan" << QRect(202, 121, 445, 21) << true;
    QTest::newRow("nbTabl") << "nbTabl" << QRect(202, 148, 212, 298) << true;
    QTest::newRow("grKurs") << "grKurs" << QRect(202, 148, 212, 298) << true;
    QTest::newRow("grMROT_Refin") << "grMROT_Refin" << QRect(202, 148, 212, 298) << true;
    QTest::newRow("grInfl") << "grInfl" << QRect(202, 148, 212, 298) << true;
    QTest::newRow("grPrice") << "grPrice" << QRect(202, 148, 212, 298) << true;
    QTest::newRow("grOther") << "grOther" << QRect(202, 178, 212, 268) << true;
    QTest::newRow("gb3") << "gb3" << QRect(423, 148, 224, 225) << true;
    QTest::newRow("gb4") << "gb4" << QRect(423, 379, 224, 67) << true;
    QTest::newRow("gb5") << "gb5" << QRect(423, 450, 224, 84) << true;
    QTest::newRow("gb1") << "gb1" << QRect(3, 335, 194, 111) << true;
    QTest::newRow("gb2") << "gb2" << QRect(3, 450, 411, 84) << true;
    QTest::newRow("btnClose") << "btnClose" << QRect(573, 571, 75, 26) << true;
    QTest::newRow("Image1") << "Image1" << QRect(3, 22, 645, 96) << false;
    QTest::newRow("nbAppl") << "nbAppl" << QRect(4, 10, 400, 70) << false;
    QTest::newRow("cb1") << "cb1" << QRect(0, 243, 212, 55) << false;
    QTest::newRow("ValCombo") << "ValCombo" << QRect(52, 0, 160, 22) << false;
}

// The first window is scoped so that it is destroyed before the settings change. Setting
// Advertising to "1" before the second makeWindow hides the banner, because the window reads the
// settings when it is built. The height drops by the same 98 pixels, from 536 to 438.
void TestTfrmBase::controlsInBothLayouts() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, moves);
    {
        auto w = f->makeWindow();
        QCOMPARE(w->findChild<QWidget*>(name)->geometry(), geometry);
    }
    f->settings.setText(Settings::Key::Advertising, "1");
    auto w = f->makeWindow();
    QVERIFY(!w->bannerShown());
    QCOMPARE(w->size(), QSize(651, 536 - 98));
    QVERIFY(!control(w.get(), "Image1")->isVisibleTo(w.get()));
    QCOMPARE(w->findChild<QWidget*>(name)->geometry(), geometry.translated(0, moves ? -98 : 0));
}

void TestTfrmBase::firstStartWritesDefaults() {
    // A fresh fixture has no settings key at all; building the window must create it and write the
    // defaults.
    QVERIFY(!f->settings.keyExists());
    auto w = f->makeWindow();
    QVERIFY(f->settings.keyExists());
    QCOMPARE(f->settings.skin(), QStringLiteral("No skin"));
    QCOMPARE(f->settings.number(Settings::Key::ProxyPort), 80);
    QVERIFY(w->bannerShown());
}

// The depth-first walk of the tree gives the indexes that selectEntry uses throughout: 0 group, 1
// dollar, 2 euro, 3 other currencies, 4 MROT, 5 refinancing rate, 6 inflation, 7 prices. Five
// top-level items, the first with three children, add up to those eight.
void TestTfrmBase::treeEntries() {
    auto w = f->makeWindow();
    auto* tree = control<QTreeWidget>(w.get(), "List");
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    const QPalette p = tree->palette();
    // The inactive highlight matches the active one, so the selected entry still looks selected
    // after focus leaves the tree.
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
    const QStringList texts = {"Курсы валют",
                               "Доллар США",
                               "ЕВРО",
                               "Другие",
                               "МРОТ",
                               "Ставка рефинансирования",
                               "Индекс инфляции",
                               "Индекс потребительских цен"};
    QStringList walk;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        walk << (*it)->text(0);
    QCOMPARE(walk, texts);
    QCOMPARE(tree->topLevelItemCount(), 5);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
    for (int i = 0; i < texts.size(); ++i) {
        w->selectEntry(i);
        QCOMPARE(w->selectedIndex(), i);
        QCOMPARE(tree->currentItem()->text(0), texts[i]);
    }
}

// Each row selects entries in order and then checks the whole window state. enabledModes holds one
// character per radio button, rb1 to rb4, '1' for enabled; "1001", for example, means only rb1 and
// rb4 can be chosen. checkBefore shows what a selection does to a mode that was already checked.
void TestTfrmBase::navigation_data() {
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<QString>("checkBefore"); // an update mode checked before the entries are selected
    QTest::addColumn<int>("pick");            // a row picked in ValCombo afterwards, -1 for none
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("enabledModes"); // rb1..rb4
    QTest::addColumn<QString>("checkedMode");
    QTest::addColumn<bool>("sklVisible");
    QTest::addColumn<bool>("expressVisible");

    // The group entry shows the same dollar series as entry 1, with rb2 checked by default.
    QTest::newRow("group") << QList<int>{0} << "" << -1 << "Курсы валют - Доллар США" << 0 << "grKurs" << 298 << "USD"
                           << "1111"
                           << "rb2" << true << true;
    QTest::newRow("dollar") << QList<int>{2, 1} << "" << -1 << "Курсы валют - Доллар США" << 0 << "grKurs" << 298
                            << "USD"
                            << "1111"
                            << "rb2" << true << true;
    QTest::newRow("euro") << QList<int>{2} << "rb3" << -1 << "Курсы валют - ЕВРО" << 0 << "grKurs" << 298 << "EUR"
                          << "1111"
                          << "rb3" << true << true;
    // DEM allows only rb1 and rb4, so the rb3 checked beforehand gives way to rb4. The grid is 268
    // high, 30 less than the others, leaving room for ValCombo above it.
    QTest::newRow("other from Garant") << QList<int>{3} << "rb3" << -1 << "Курсы валют - Немецкая марка" << 4
                                       << "grOther" << 268 << "DEM"
                                       << "1001"
                                       << "rb4" << true << true;
    // Picking row 12, the Canadian dollar, enables all four modes again, while rb4 stays checked.
    QTest::newRow("other, then Canadian")
        << QList<int>{3} << "rb3" << 12 << "Курсы валют - Канадский доллар" << 4 << "grOther" << 268 << "CAD"
        << "1111"
        << "rb4" << true << true;
    QTest::newRow("other by hand") << QList<int>{3} << "rb1" << -1 << "Курсы валют - Немецкая марка" << 4 << "grOther"
                                   << 268 << "DEM"
                                   << "1001"
                                   << "rb1" << true << true;
    // rb4 is disabled for MROT, so the check falls back to rb2. The grid shrinks to 238, 60 less
    // than 298, to make room for cb1.
    QTest::newRow("mrot from internet") << QList<int>{4} << "rb4" << -1 << "Минимальный размер оплаты труда" << 1
                                        << "grMROT_Refin" << 238 << "mrot"
                                        << "1110"
                                        << "rb2" << true << true;
    // Reached through MROT, the refinancing rate keeps the checked rb3, hides Skl2 and brings the
    // grid back to full height.
    QTest::newRow("refin") << QList<int>{4, 5} << "rb3" << -1 << "Ставка рефинансирования" << 1 << "grMROT_Refin" << 298
                           << "refin"
                           << "1110"
                           << "rb3" << false << true;
    QTest::newRow("refin, then dollar") << QList<int>{5, 1} << "" << -1 << "Курсы валют - Доллар США" << 0 << "grKurs"
                                        << 298 << "USD"
                                        << "1111"
                                        << "rb2" << true << true;
    // rb1, allowed on the other-currency page, stays checked when the euro enables all four modes.
    QTest::newRow("other, then euro") << QList<int>{3, 2} << "rb1" << -1 << "Курсы валют - ЕВРО" << 0 << "grKurs" << 298
                                      << "EUR"
                                      << "1111"
                                      << "rb1" << true << true;
    // Inflation and prices allow only rb1 and hide the express box gb5.
    QTest::newRow("inflation") << QList<int>{6} << "rb3" << -1 << "Индекс инфляции" << 2 << "grInfl" << 298 << "infl"
                               << "1000"
                               << "rb1" << true << false;
    QTest::newRow("price") << QList<int>{7} << "rb4" << -1 << "Индекс потребительских цен" << 3 << "grPrice" << 298
                           << "price"
                           << "1000"
                           << "rb1" << true << false;
    // The rb1 forced at the price index stays checked when the euro enables every mode again.
    QTest::newRow("price, then euro") << QList<int>{7, 2} << "" << -1 << "Курсы валют - ЕВРО" << 0 << "grKurs" << 298
                                      << "EUR"
                                      << "1111"
                                      << "rb1" << true << true;
}

// The order is fixed: first the mode is checked, then the entries are selected, then the optional
// ValCombo pick. After setting the combo's index, ValComboChange is called directly, so the switch
// of currency does not depend on a signal.
void TestTfrmBase::navigation() {
    QFETCH(QList<int>, entries);
    QFETCH(QString, checkBefore);
    QFETCH(int, pick);
    QFETCH(QString, caption);
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(int, gridHeight);
    QFETCH(QString, table);
    QFETCH(QString, enabledModes);
    QFETCH(QString, checkedMode);
    QFETCH(bool, sklVisible);
    QFETCH(bool, expressVisible);

    fillFixture();
    auto w = f->makeWindow();
    if (!checkBefore.isEmpty())
        control<QRadioButton>(w.get(), checkBefore.toLatin1())->setChecked(true);
    for (int entry : entries)
        w->selectEntry(entry);
    if (pick >= 0) {
        auto* combo = control<QComboBox>(w.get(), "ValCombo");
        combo->setCurrentIndex(pick);
        w->ValComboChange();
    }

    QCOMPARE(w->selectedIndex(), entries.last());
    QCOMPARE(control<QLabel>(w.get(), "Cap")->text(), caption);
    QCOMPARE(control<QStackedWidget>(w.get(), "nbTabl")->currentIndex(), page);
    // Exactly one of the five grids may be visible to the window, the one named by the row.
    for (const char* name : {"grKurs", "grMROT_Refin", "grInfl", "grPrice", "grOther"})
        QCOMPARE(control(w.get(), name)->isVisibleTo(w.get()), grid == QLatin1String(name));
    auto* shown = control<IndicatorGrid>(w.get(), grid.toLatin1());
    QCOMPARE(shown->height(), gridHeight);
    QCOMPARE(&shown->table(), &w->activeTable());
    QCOMPARE(w->activeTable().tableName(), table);
    // The grid's row count must equal the table's, and a positive count proves that the fixture's
    // data reached the series on screen.
    QCOMPARE(shown->model()->rowCount(), w->activeTable().recordCount());
    QVERIFY(w->activeTable().recordCount() > 0);
    QString enabled;
    for (const char* rb : {"rb1", "rb2", "rb3", "rb4"})
        enabled += control(w.get(), rb)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(enabled, enabledModes);
    QVERIFY(control<QRadioButton>(w.get(), checkedMode.toLatin1())->isChecked());
    // isHidden reads Skl2's own hidden flag, whatever the visibility of its parents.
    QCOMPARE(!control(w.get(), "Skl2")->isHidden(), sklVisible);
    QCOMPARE(control(w.get(), "gb5")->isVisibleTo(w.get()), expressVisible);
    // The cb1 box shows under the shortened MROT grid only; the refinancing rate's grid leaves no room for it.
    QCOMPARE(control(w.get(), "cb1")->isVisibleTo(w.get()), table == QLatin1String("mrot"));
    // ValCombo belongs to page 4 only, the page of other currencies.
    QCOMPARE(control<QComboBox>(w.get(), "ValCombo")->isVisibleTo(w.get()), page == 4);
    // The panel describes the series on screen, after a pick of another currency too.
    QCOMPARE(control<QLabel>(w.get(), "l8")->text(), w->activeTable().displayText(u"CURDATE"));
    QCOMPARE(control<QLabel>(w.get(), "l1")->text(), QString::number(w->activeTable().recordCount()));
    QVERIFY(f->prompts.shown.isEmpty());
}

// Each radio button maps to a title of gb2 and a page of nbAppl. rb2 and rb3 share page 1 and its
// title, and of those two only rb2 shows the im2 logo.
void TestTfrmBase::updateModePages_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("consultantLogo");
    QTest::newRow("rb1") << "rb1"
                         << " Редактировать данные " << 0 << false;
    QTest::newRow("rb2") << "rb2"
                         << " Укажите имя файла для обновления данных " << 1 << true;
    QTest::newRow("rb3") << "rb3"
                         << " Укажите имя файла для обновления данных " << 1 << false;
    QTest::newRow("rb4") << "rb4"
                         << " Обновление данных через интернет " << 2 << false;
}

void TestTfrmBase::updateModePages() {
    QFETCH(QString, mode);
    QFETCH(QString, title);
    QFETCH(int, page);
    QFETCH(bool, consultantLogo);
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* rb = control<QRadioButton>(w.get(), mode.toLatin1());
    // Clicks near the left edge, where the indicator is drawn, so a real click, not setChecked,
    // runs the mode switch.
    QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
    QVERIFY(rb->isChecked());
    QCOMPARE(control<QGroupBox>(w.get(), "gb2")->title(), title);
    QCOMPARE(control<QStackedWidget>(w.get(), "nbAppl")->currentIndex(), page);
    if (page == 1) {
        QCOMPARE(control(w.get(), "im2")->isVisible(), consultantLogo);
        QVERIFY(control(w.get(), "im1")->isVisible());
    }
    // The controls of every page still exist whichever page is shown, so a switch hides them
    // rather than destroying them.
    for (const char* button : {"btnAdd", "btnEdit", "btnDel", "btnUpd", "btnGet", "Date1", "Date2"})
        QVERIFY(w->findChild<QWidget*>(QLatin1String(button)));
}

void TestTfrmBase::mrotVariantLeavesRefinAlone_data() {
    // Variant 0 shows the record's RAZMER, 100; variant 1 shows RAZMER2, 4330. The express box
    // gives the same text for an amount of 1.
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("mrotShown"); // the MROT grid's value and the express result of 1
    // The fixture's MROT record of 01.01.2009: RAZMER 100, RAZMER2 4330. Its refinancing record: RAZMER 13 (the
    // rate), RAZMER2 12,5, a column the refinancing rate does not use.
    QTest::newRow("уплаты госпошлины") << 0 << "100";
    QTest::newRow("регулирования оплаты труда") << 1 << "4330";
}

void TestTfrmBase::mrotVariantLeavesRefinAlone() {
    QFETCH(int, variant);
    QFETCH(QString, mrotShown);
    fillFixture();
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* grid = control<IndicatorGrid>(w.get(), "grMROT_Refin");
    auto* val2 = control<QLineEdit>(w.get(), "val2");
    w->selectEntry(4);
    // The two radio items of cb1 are named cb1Item0 and cb1Item1 after the variant index they
    // stand for.
    auto* item = control<QRadioButton>(w.get(), variant == 0 ? "cb1Item0" : "cb1Item1");
    // Away from the checked item and back, so that each row runs the handler by a click.
    w->setCb1ItemIndex(1 - variant);
    w->cb1Click();
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    QCOMPARE(w->cb1ItemIndex(), variant);
    // Column 1 of row 0 is the newest MROT record, 01.01.2009, shown in the chosen column.
    QCOMPARE(grid->model()->index(0, 1).data().toString(), mrotShown);
    QCOMPARE(val2->text(), mrotShown);

    // The refinancing rate shows its rate whatever the MROT's purpose, and the express box works with it.
    w->selectEntry(5);
    // On the refinancing rate, the shared grid's header reads "Размер" and it shows RAZMER, 13,
    // never RAZMER2.
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Размер"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("13"));
    QCOMPARE(val2->text(), QStringLiteral("13"));
    QVERIFY(!control(w.get(), "cb1")->isVisibleTo(w.get()));

    // Back to the MROT: the purpose chosen still holds there.
    w->selectEntry(4);
    QCOMPARE(w->cb1ItemIndex(), variant);
    QCOMPARE(grid->model()->index(0, 1).data().toString(), mrotShown);
    QCOMPARE(val2->text(), mrotShown);
    QVERIFY(f->prompts.shown.isEmpty());
}

void TestTfrmBase::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("currentDate");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("eur") << QStringList{"eur"} << 2 << "15.01.2009" << QStringList{};
    QTest::newRow("EUR ignored") << QStringList{"EUR"} << 1 << "14.01.2009" << QStringList{};
    QTest::newRow("refin") << QStringList{"refin"} << 5 << "01.12.2008" << QStringList{};
    QTest::newRow("mrot with a date") << QStringList{"mrot", "01.09.2007"} << 4 << "01.09.2007" << QStringList{};
    QTest::newRow("mrot, date not held") << QStringList{"mrot", "02.09.2007"} << 4 << "01.01.2009"
                                         << QStringList{"Запись не найдена"};
    QTest::newRow("mrot, not a date") << QStringList{"mrot", "завтра"} << 4 << "01.01.2009"
                                      << QStringList{"'завтра' is not a valid date"};
    QTest::newRow("three parameters") << QStringList{"mrot", "01.09.2007", "x"} << 4 << "01.01.2009" << QStringList{};
    QTest::newRow("date, no series") << QStringList{"x", "10.01.2009"} << 1 << "10.01.2009" << QStringList{};
}

// The arguments take effect at activation, so FormActivate is called before any check of the
// entry, the record or the messages.
void TestTfrmBase::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, entry);
    QFETCH(QString, currentDate);
    QFETCH(QStringList, shown);
    fillFixture();
    auto w = f->makeWindow(arguments);
    w->FormActivate();
    QCOMPARE(w->selectedIndex(), entry);
    QCOMPARE(w->activeTable().displayText(u"CURDATE"), currentDate);
    QCOMPARE(f->prompts.texts(), shown);
    // Only a two-argument call whose date was found also moves the SearchDate field to that date.
    if (arguments.size() == 2 && shown.isEmpty())
        QCOMPARE(control<QDateEdit>(w.get(), "SearchDate")->date(), QDate::fromString(arguments[1], "dd.MM.yyyy"));
}

// Every activation applies the command line again: after the user moves to MROT, the next
// FormActivate brings back the euro, entry 2.
void TestTfrmBase::commandLineViewComesBack() {
    fillFixture();
    auto w = f->makeWindow({"eur"});
    w->FormActivate();
    QCOMPARE(w->selectedIndex(), 2);
    w->selectEntry(4);
    QCOMPARE(w->activeTable().tableName(), QStringLiteral("mrot"));
    w->FormActivate();
    QCOMPARE(w->selectedIndex(), 2);
    QCOMPARE(w->activeTable().tableName(), QStringLiteral("EUR"));
}

void TestTfrmBase::activationAfterOwnDialogOnly() {
    fillFixture();
    auto w = f->makeWindow({"eur"});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Showing the window is its first activation.
    QTRY_COMPARE(w->selectedIndex(), 2);

    // A message box closing does not count: a message of the activation itself would come back for ever.
    w->selectEntry(4);
    {
        QMessageBox box(QMessageBox::Information, "Tarvel", "x", QMessageBox::Ok, w.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.hide();
    }
    // A short wait gives any queued activation the chance to run; entry 4 still being selected
    // proves the message box did not trigger one.
    QTest::qWait(20);
    QCOMPARE(w->selectedIndex(), 4);

    // One of the window's own dialogs closing does.
    {
        QDialog dialog(w.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.accept();
    }
    // The activation after the dialog closes comes through the event loop, so the check polls
    // until entry 2 is back.
    QTRY_COMPARE(w->selectedIndex(), 2);
}

void TestTfrmBase::dateRangeFields() {
    fillFixture();
    auto w = f->makeWindow();
    auto* date1 = control<MaskedDateEdit>(w.get(), "Date1");
    auto* date2 = control<MaskedDateEdit>(w.get(), "Date2");
    // Eight characters hold dd.mm.yy, with two-digit years.
    QCOMPARE(date1->maxLength(), 8);
    // A change of series: from the day after the newest record to tomorrow, years in two digits.
    QCOMPARE(date1->maskedText(), QStringLiteral("15.01.09"));
    QCOMPARE(date2->maskedText(), QStringLiteral("12.12.26"));
    // The activation ends the range today.
    w->FormActivate();
    QCOMPARE(date1->maskedText(), QStringLiteral("15.01.09"));
    QCOMPARE(date2->maskedText(), QStringLiteral("11.12.26"));
    QCOMPARE(control<QDateEdit>(w.get(), "SearchDate")->date(), testToday());

    // Every selection proposes the range of the series it shows: from the day after its newest record, or from
    // the bank's first day, 01.07.1992, for a series that holds nothing yet.
    auto* combo = control<QComboBox>(w.get(), "ValCombo");
    const struct {
        int entry;
        int pick; // the row of ValCombo picked after the entry, or -1
        const char* table;
        const char* from;
    } steps[] = {
        {3, -1, "DEM", "30.12.01"},                              // newest 29.12.2001
        {3, 2, "GBP", "01.07.92"},                               // empty
        {3, 12, "CAD", "17.01.09"},                              // newest 16.01.2009
        {2, -1, "EUR", "16.01.09"},                              // newest 15.01.2009
        {3, -1, "DEM", "30.12.01"},                              // back to the first row of the list
        {3, 2, "GBP", "01.07.92"},  {4, -1, "mrot", "02.01.09"}, // other series fill the fields alike
    };
    // No activation happens inside the loop, so Date2 keeps the "tomorrow" end that each change of
    // series sets, and only Date1 follows the series.
    for (const auto& step : steps) {
        w->selectEntry(step.entry);
        if (step.pick >= 0) {
            combo->setCurrentIndex(step.pick);
            w->ValComboChange();
        }
        QCOMPARE(w->activeTable().tableName(), QLatin1String(step.table));
        QCOMPARE(date1->maskedText(), QLatin1String(step.from));
        QCOMPARE(date2->maskedText(), QStringLiteral("12.12.26"));
    }
    // The activation keeps the empty series' start and ends the range today.
    w->selectEntry(3);
    combo->setCurrentIndex(2);
    w->ValComboChange();
    w->FormActivate();
    QCOMPARE(date1->maskedText(), QStringLiteral("01.07.92"));
    QCOMPARE(date2->maskedText(), QStringLiteral("11.12.26"));
    date1->clear();
    // A cleared field still shows the mask, with spaces for its digits.
    QCOMPARE(date1->maskedText(), QStringLiteral("  .  .  "));
}

// chain is the expected Tab order starting at the tree. Only the checked radio button and the
// controls of the checked mode's page appear: btnUpd for file import, the three edit buttons for
// rb1, Date1, Date2 and btnGet for rb4. ValCombo is in the chain only on the page of other
// currencies, and cb1Item0 only on MROT.
void TestTfrmBase::tabWalksTheControls_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("mode"); // the update mode checked
    QTest::addColumn<QStringList>("chain");
    const QStringList tail{"SearchDate", "btnSearch", "val1", "val2"};
    QTest::newRow("dollar, file import") << 1 << "rb2" << QStringList{"List", "grKurs", "rb2", "btnUpd"} + tail;
    QTest::newRow("euro, by hand") << 2 << "rb1"
                                   << QStringList{"List", "grKurs", "rb1", "btnAdd", "btnEdit", "btnDel"} + tail;
    QTest::newRow("other currencies, internet")
        << 3 << "rb4" << QStringList{"List", "ValCombo", "grOther", "rb4", "Date1", "Date2", "btnGet"} + tail;
    QTest::newRow("MROT") << 4 << "rb2" << QStringList{"List", "grMROT_Refin", "cb1Item0", "rb2", "btnUpd"} + tail;
    QTest::newRow("refinancing rate") << 5 << "rb2" << QStringList{"List", "grMROT_Refin", "rb2", "btnUpd"} + tail;
}

// The window is activated and awaited as active, because key clicks move focus only inside the
// active window.
void TestTfrmBase::tabWalksTheControls() {
    QFETCH(int, entry);
    QFETCH(QString, mode);
    QFETCH(QStringList, chain);
    fillFixture();
    auto w = f->makeWindow();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->selectEntry(entry);
    control<QRadioButton>(w.get(), mode.toLatin1())->setChecked(true);
    auto* list = control<QTreeWidget>(w.get(), "List");
    list->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), list);
    const int current = w->activeTable().currentRow();

    // Records the focused name, then presses Tab once per chain entry. For the dollar row, forward
    // gives List, grKurs, rb2, btnUpd, SearchDate, btnSearch, val1, val2, List. Backward gives
    // List, val2, val1, btnSearch, SearchDate, btnUpd, rb2, grKurs, List.
    auto walk = [&](Qt::KeyboardModifiers modifiers) {
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            seen << QApplication::focusWidget()->objectName();
        }
        return seen;
    };
    // Forward through every control and back to the tree; backward the same way round.
    QCOMPARE(walk(Qt::NoModifier), chain + QStringList{"List"});
    QStringList reversed(chain.rbegin(), chain.rend());
    reversed.prepend("List");
    QCOMPARE(walk(Qt::ShiftModifier), reversed);
    // Passing through the grid moved neither its record nor the series.
    QCOMPARE(w->activeTable().currentRow(), current);
    QCOMPARE(w->selectedIndex(), entry);
    QVERIFY(f->prompts.shown.isEmpty());
}

// Clicking the value column of row 1, the 10.01.2009 record, recalculates val2 to 29,3804 and puts
// that record's date into the title of gb5.
void TestTfrmBase::gridClicksRecalculate() {
    fillFixture();
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* grid = control<IndicatorGrid>(w.get(), "grKurs");
    auto* val2 = control<QLineEdit>(w.get(), "val2");
    auto clickRow = [grid](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    };
    QCOMPARE(val2->text(), QStringLiteral("29,9"));
    clickRow(1);
    QCOMPARE(val2->text(), QStringLiteral("29,3804"));
    QCOMPARE(control<QGroupBox>(w.get(), "gb5")->title(), QStringLiteral("Экспресс-расчет на 10.01.2009"));
    // The group entry shows the dollar; the express calculation follows the record there too.
    w->selectEntry(0);
    QCOMPARE(val2->text(), QStringLiteral("29,9"));
    clickRow(1);
    QCOMPARE(w->activeTable().currentRow(), 1);
    QCOMPARE(val2->text(), QStringLiteral("29,3804"));
}

void TestTfrmBase::rowMarkFollowsTheRecord() {
    fillFixture();
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* grid = control<IndicatorGrid>(w.get(), "grKurs");
    // Whether the middle of a row's header is dark: the mark drawn over the light section.
    auto marked = [grid](int row) {
        QHeaderView* header = grid->verticalHeader();
        const QImage image = header->viewport()->grab().toImage();
        const QPoint middle(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
        return qGray(image.pixel(middle)) < 128;
    };
    // At start the cursor is on row 0, the newest record, so only that row carries the mark.
    QVERIFY(marked(0));
    QVERIFY(!marked(1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    QCOMPARE(w->activeTable().currentRow(), 1);
    QVERIFY(!marked(0));
    QVERIFY(marked(1));
}

// The scripted answers are used in order. The first Ctrl+Delete is declined, and USD keeps both
// records. The second is accepted, and one record is deleted. Both times the same confirmation is
// asked, and the grid then shows one row.
void TestTfrmBase::ctrlDeleteAsksFirst() {
    fillFixture();
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* grid = control<IndicatorGrid>(w.get(), "grKurs");
    f->prompts.setNextAnswers({false, true});
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f->db.count("USD"), 2);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f->db.count("USD"), 1);
    QCOMPARE(f->prompts.texts(ScriptedPrompts::Kind::Confirm), QStringList({"Delete record?", "Delete record?"}));
    QCOMPARE(grid->model()->rowCount(), 1);
}

QTEST_MAIN(TestTfrmBase)
#include "tst_tfrmbase.moc"
