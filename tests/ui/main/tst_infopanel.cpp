/*
 * Checks the main window's information panel labels and the quick search by date, each test on a
 * fresh WindowFixture. Every test seeds the fixture's database with db.add before makeWindow, so
 * the window starts with those records. Entries are picked with selectEntry; the data rows tie 1
 * to USD, 2 to EUR, 3 to the other-currency table, 4 to MROT, 5 to refin and 0 to a group node.
 * Prompts go to the fixture's scripted prompts, so tests clear them, read them back by kind and
 * pre-answer confirmations with setNextAnswers.
 */
#include "WindowFixture.h"
#include "ui/main/IndicatorGrid.h"
#include "ui/records/RecordDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The information panel and the quick search by date.
class TestInfoPanel : public QObject {
    Q_OBJECT
private slots:
    // A new fixture per test function and per data row, so database records, prompts and window
    // state never carry over between rows.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }
    void panel_data();
    void panel();
    void emptySeriesAfterMrotKeepsNominalHidden();
    void countersShownUntilNextChange();
    void search_data();
    void search();
    void searchMovesExpressToo();
    void viewsFollowTheRecord_data();
    void viewsFollowTheRecord();
    void shippedRecord();

private:
    // Reads a QLabel's text by object name; the l-numbered names are used as they stand.
    QString text(QWidget* w, const char* name) { return control<QLabel>(w, name)->text(); }
    std::unique_ptr<WindowFixture> f;
};

// In each row, an empty "written" means l6 shows nothing and an empty "nominal" means l5 must be
// hidden, so its text is not compared.
void TestInfoPanel::panel_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("how");     // l4
    QTest::addColumn<QString>("written"); // l6
    QTest::addColumn<QString>("nominal"); // l5, empty when hidden
    QTest::addColumn<QString>("oldest");  // l7
    QTest::addColumn<QString>("newest");  // l8
    QTest::addColumn<QString>("count");   // l1
    // USD: empty. EUR: one record typed by hand. DEM: newest record downloaded. MROT: two, from Garant.
    QTest::newRow("empty series") << 1 << "(нет данных)"
                                  << "(нет данных)"
                                  << "Номинал валюты: (нет данных)"
                                  << "(нет данных)"
                                  << "(нет данных)"
                                  << "0";
    // EUR has one record dated 01.02.2009 with written date 02.02.2009 and source 0, so oldest,
    // newest and written all come from it and l4 shows the manual-entry text.
    QTest::newRow("one record") << 2 << "вручную"
                                << "02.02.2009"
                                << "Номинал валюты: 1"
                                << "01.02.2009"
                                << "01.02.2009"
                                << "1";
    // The newest DEM record (29.12.2001, source 3) has no written date, so l6 is empty even though
    // the older record has 05.01.2002; the panel takes source and written date from the newest
    // record only.
    QTest::newRow("downloaded") << 3 << "из интернета"
                                << ""
                                << "Номинал валюты: 10"
                                << "28.12.2001"
                                << "29.12.2001"
                                << "2";
    // Newest MROT record is 01.01.2009 with source 2 and written 10.01.2009; the nominal label is
    // hidden for this series although the records carry nominal 100.
    QTest::newRow("mrot") << 4 << "из системы \"Гарант\""
                          << "10.01.2009"
                          << ""
                          << "01.09.2007"
                          << "01.01.2009"
                          << "2";
    // The refin record is added with empty value, source and written date, so l4 falls back to the
    // placeholder, l6 is empty and l5 is hidden.
    QTest::newRow("no source") << 5 << "(нет данных)"
                               << ""
                               << ""
                               << "01.12.2008"
                               << "01.12.2008"
                               << "1";
}

void TestInfoPanel::panel() {
    QFETCH(int, entry);
    QFETCH(QString, how);
    QFETCH(QString, written);
    QFETCH(QString, nominal);
    QFETCH(QString, oldest);
    QFETCH(QString, newest);
    QFETCH(QString, count);
    // The fifth db.add argument is the source that l4 shows and the sixth the written date that l6
    // shows; the third is the nominal in l5.
    f->db.add("EUR", QDate(2009, 2, 1), 1, 34.5, 0, QDate(2009, 2, 2));
    f->db.add("DEM", QDate(2001, 12, 29), 10, 145.0, 3);
    f->db.add("DEM", QDate(2001, 12, 28), 10, 144.0, 1, QDate(2002, 1, 5));
    f->db.add("MROT", QDate(2009, 1, 1), 100, 4330, 2, QDate(2009, 1, 10));
    f->db.add("MROT", QDate(2007, 9, 1), 100, 2300, 1, QDate(2007, 9, 5));
    f->db.add("refin", QDate(2008, 12, 1), 13, {}, {}, {});
    auto w = f->makeWindow();
    // Selecting another entry first makes the switch to entry a real change (entry 1 comes from 2,
    // the rest from 1), so the panel is filled by the switch itself.
    w->selectEntry(entry == 1 ? 2 : 1);
    w->selectEntry(entry);
    QCOMPARE(text(w.get(), "l4"), how);
    QCOMPARE(text(w.get(), "l6"), written);
    // isVisibleTo judges visibility against the window, so this works without showing it.
    QCOMPARE(control(w.get(), "l5")->isVisibleTo(w.get()), !nominal.isEmpty());
    if (!nominal.isEmpty())
        QCOMPARE(text(w.get(), "l5"), nominal);
    QCOMPARE(text(w.get(), "l7"), oldest);
    QCOMPARE(text(w.get(), "l8"), newest);
    QCOMPARE(text(w.get(), "l1"), count);
    // The added and changed counters start at zero on a new window.
    QCOMPARE(text(w.get(), "l2"), QStringLiteral("0"));
    QCOMPARE(text(w.get(), "l3"), QStringLiteral("0"));
    // The panel names the newest record and leaves the cursor on it.
    if (count != "0")
        QCOMPARE(w->activeTable().currentRow(), 0);
    QCOMPARE(text(w.get(), "l50"), QStringLiteral("Текущая запись добавлена"));
    QCOMPARE(text(w.get(), "l54"), QStringLiteral("Общее количество записей:"));
}

// After MROT hides l5, switching to the empty EUR series keeps it hidden while its text is still
// reset to the placeholder.
void TestInfoPanel::emptySeriesAfterMrotKeepsNominalHidden() {
    f->db.add("MROT", QDate(2009, 1, 1), 100, 4330, 2, QDate(2009, 1, 10));
    auto w = f->makeWindow();
    w->selectEntry(4);
    QVERIFY(!control(w.get(), "l5")->isVisibleTo(w.get()));
    w->selectEntry(2);
    QVERIFY(!control(w.get(), "l5")->isVisibleTo(w.get()));
    QCOMPARE(text(w.get(), "l5"), QStringLiteral("Номинал валюты: (нет данных)"));
    QCOMPARE(text(w.get(), "l4"), QStringLiteral("(нет данных)"));
}

// Counters set directly are rendered only by ShowRecordDetails, not by ShowRecordDates, and
// switching entry zeroes both the counters and their labels.
void TestInfoPanel::countersShownUntilNextChange() {
    f->db.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1, QDate(2009, 1, 12));
    auto w = f->makeWindow();
    w->counters().added = 3;
    w->counters().changed = 1;
    w->ShowRecordDates();
    QCOMPARE(text(w.get(), "l2"), QStringLiteral("0")); // the dates alone do not refresh the counts
    w->ShowRecordDetails();
    QCOMPARE(text(w.get(), "l2"), QStringLiteral("3"));
    QCOMPARE(text(w.get(), "l3"), QStringLiteral("1"));
    w->selectEntry(2);
    QCOMPARE(w->counters().added, 0);
    QCOMPARE(w->counters().changed, 0);
    QCOMPARE(text(w.get(), "l2"), QStringLiteral("0"));
    QCOMPARE(text(w.get(), "l3"), QStringLiteral("0"));
}

// USD is listed newest first (14, 13, 10 January at rows 0, 1, 2), so 13.01.2009 lands on row 1
// and 10.01.2009 on row 2; a miss leaves the cursor where it was and shows one information prompt
// with focus kept on the button.
void TestInfoPanel::search_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("row"); // current row afterwards, -1 for none
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("focused");
    const QStringList notFound{"Запись не найдена"};
    QTest::newRow("found") << 1 << QDate(2009, 1, 13) << 1 << QStringList{} << "grKurs";
    QTest::newRow("last in grid order") << 1 << QDate(2009, 1, 10) << 2 << QStringList{} << "grKurs";
    QTest::newRow("between two records") << 1 << QDate(2009, 1, 12) << 0 << notFound << "";
    QTest::newRow("empty series") << 2 << QDate(2009, 1, 13) << -1 << notFound << "";
    QTest::newRow("other currency") << 3 << QDate(2001, 12, 28) << 1 << QStringList{} << "grOther";
    QTest::newRow("mrot") << 4 << QDate(2007, 9, 1) << 1 << QStringList{} << "grMROT_Refin";
    // On a group node the search finds nothing and shows no prompt; the cursor stays at row 0 and
    // focus stays on the button.
    QTest::newRow("group node") << 0 << QDate(2009, 1, 13) << 0 << QStringList{} << "";
}

// The window is shown and exposed, and qWait(0) lets its first activation finish so it cannot move
// focus after the search.
void TestInfoPanel::search() {
    QFETCH(int, entry);
    QFETCH(QDate, date);
    QFETCH(int, row);
    QFETCH(QStringList, shown);
    QFETCH(QString, focused);
    f->db.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1);
    f->db.add("USD", QDate(2009, 1, 13), 1, 29.4258, 2);
    f->db.add("USD", QDate(2009, 1, 14), 1, 29.9, 3);
    f->db.add("DEM", QDate(2001, 12, 29), 10, 145.0, 3);
    f->db.add("DEM", QDate(2001, 12, 28), 10, 144.0, 1);
    f->db.add("MROT", QDate(2009, 1, 1), 100, 4330, 2);
    f->db.add("MROT", QDate(2007, 9, 1), 100, 2300, 1);
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(0); // the first activation
    w->selectEntry(entry);
    auto* button = control<QPushButton>(w.get(), "btnSearch");
    QCOMPARE(button->text(), QStringLiteral("Найти"));
    // Focus starts on the button, so a move to the grid proves the search moved it.
    button->setFocus();
    control<QDateEdit>(w.get(), "SearchDate")->setDate(date);
    // Only prompts raised by the click count.
    f->prompts.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w->activeTable().currentRow(), row);
    QCOMPARE(f->prompts.texts(ScriptedPrompts::Kind::Information), shown);
    // The total count equals the information count, so the search raised no prompt of another
    // kind.
    QCOMPARE(f->prompts.shown.size(), shown.size());
    if (!focused.isEmpty()) {
        // The focused column holds the grid's object name; toLatin1 yields the byte name the
        // lookup takes.
        auto* grid = control<IndicatorGrid>(w.get(), focused.toLatin1());
        QCOMPARE(w->focusWidget(), grid);
        QCOMPARE(grid->currentIndex().row(), row);
    } else {
        QCOMPARE(w->focusWidget(), button);
    }
}

// The search, called directly on an unshown window, also moves the express calculation: val2 shows
// the found rate 29,3804 with a decimal comma, gb5 takes its date and l4 its source 1, while l8
// still shows the series' newest date.
void TestInfoPanel::searchMovesExpressToo() {
    f->db.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1);
    f->db.add("USD", QDate(2009, 1, 14), 1, 29.9, 3);
    auto w = f->makeWindow();
    control<QDateEdit>(w.get(), "SearchDate")->setDate(QDate(2009, 1, 10));
    w->btnSearchClick();
    QCOMPARE(w->activeTable().currentRow(), 1);
    QCOMPARE(control<QLineEdit>(w.get(), "val2")->text(), QStringLiteral("29,3804"));
    QCOMPARE(control<QGroupBox>(w.get(), "gb5")->title(), QStringLiteral("Экспресс-расчет на 10.01.2009"));
    QCOMPARE(text(w.get(), "l4"), QStringLiteral("из системы \"КонсультантПлюс\""));
    QCOMPARE(text(w.get(), "l8"), QStringLiteral("14.01.2009"));
}

// Every row starts from three USD records (10.01 source 0, 13.01 source 2, 14.01 source 3), the
// newest current at row 0; after the action the express box, currency code and panel must all
// follow the new current record.
void TestInfoPanel::viewsFollowTheRecord_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption"); // gb5
    QTest::addColumn<QString>("result");  // val2 for 1 in val1
    QTest::addColumn<QString>("skl");
    QTest::addColumn<QString>("how");     // l4
    QTest::addColumn<QString>("nominal"); // l5
    QTest::addColumn<QString>("count");   // l1
    QTest::addColumn<QString>("newest");  // l8
    const QString on = "Экспресс-расчет на ";
    // Down from row 0 reaches 13.01.2009, whose source 2 gives the l4 text; the count stays 3.
    QTest::newRow("key down") << "key" << on + "13.01.2009"
                              << "29,4258"
                              << "USD"
                              << "из системы \"Гарант\""
                              << "Номинал валюты: 1"
                              << "3"
                              << "14.01.2009";
    QTest::newRow("mouse click") << "click" << on + "10.01.2009"
                                 << "29,3804"
                                 << "USD"
                                 << "вручную"
                                 << "Номинал валюты: 1"
                                 << "3"
                                 << "14.01.2009";
    // Row 1 (13.01) is deleted after a yes, the newest becomes current again and the count drops
    // to 2.
    QTest::newRow("delete") << "delete" << on + "14.01.2009"
                            << "29,9"
                            << "USD"
                            << "из интернета"
                            << "Номинал валюты: 1"
                            << "2"
                            << "14.01.2009";
    // Ctrl+Delete on the focused grid removes the current newest record 14.01, so 13.01 becomes
    // both current and newest.
    QTest::newRow("delete newest by Ctrl+Delete") << "ctrl+delete" << on + "13.01.2009"
                                                  << "29,4258"
                                                  << "USD"
                                                  << "из системы \"Гарант\""
                                                  << "Номинал валюты: 1"
                                                  << "2"
                                                  << "13.01.2009";
    // JPY has one record of 30,5 per 100, so one unit in val1 gives 30.5 / 100 = 0,305.
    QTest::newRow("ValCombo yen") << "yen" << on + "01.07.2009"
                                  << "0,305"
                                  << "JPY"
                                  << "из интернета"
                                  << "Номинал валюты: 100"
                                  << "1"
                                  << "01.07.2009";
    QTest::newRow("add") << "add" << on + "15.01.2009"
                         << "30,5"
                         << "USD"
                         << "вручную"
                         << "Номинал валюты: 1"
                         << "4"
                         << "15.01.2009";
    // The edit replaces the current 14.01 rate with 31 and the l4 text becomes manual entry; the
    // count stays 3.
    QTest::newRow("edit") << "edit" << on + "14.01.2009"
                          << "31"
                          << "USD"
                          << "вручную"
                          << "Номинал валюты: 1"
                          << "3"
                          << "14.01.2009";
}

void TestInfoPanel::viewsFollowTheRecord() {
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, result);
    QFETCH(QString, skl);
    QFETCH(QString, how);
    QFETCH(QString, nominal);
    QFETCH(QString, count);
    QFETCH(QString, newest);
    f->db.add("USD", QDate(2009, 1, 10), 1, 29.3804, 0);
    f->db.add("USD", QDate(2009, 1, 13), 1, 29.4258, 2);
    f->db.add("USD", QDate(2009, 1, 14), 1, 29.9, 3);
    for (int i = 0; i < 5; ++i)
        f->db.add("DEM", QDate(2001, 12, 20 + i), 10, 140.0 + i, 3);
    f->db.add("JPY", QDate(2009, 7, 1), 100, 30.5, 3);
    auto w = f->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(0); // the first activation
    auto* grid = control<IndicatorGrid>(w.get(), "grKurs");
    if (action == "key") {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
    } else if (action == "click") {
        // Clicks the center of row 2's cell, selecting 10.01.2009 by mouse.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
    } else if (action == "delete") {
        w->activeTable().moveTo(1);
        // Pre-answers the delete confirmation with yes.
        f->prompts.setNextAnswers({true});
        w->btnDelClick(); // the newest is current again
    } else if (action == "ctrl+delete") {
        grid->setFocus();
        f->prompts.setNextAnswers({true});
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    } else if (action == "yen") {
        w->selectEntry(3);
        auto* combo = control<QComboBox>(w.get(), "ValCombo");
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user choice, so
        // the signal is emitted by hand; the expected JPY result ties index 25 to yen.
        combo->setCurrentIndex(25);
        emit combo->activated(25);
    } else if (action == "add" || action == "edit") {
        // Stands in for running the record dialog: fills the fields, presses OK and returns the
        // dialog's result; only "add" sets the date and nominal, so "edit" keeps the current
        // record's.
        w->setDialogRunner([&](QDialog& dialog) {
            if (action == "add") {
                dialog.findChild<QLineEdit*>("de")->setText("15.01.2009");
                dialog.findChild<QLineEdit*>("ce1")->setText("1");
            }
            dialog.findChild<QLineEdit*>("ce")->setText(action == "add" ? QStringLiteral("30,5")
                                                                        : QStringLiteral("31"));
            qobject_cast<RecordDialog*>(&dialog)->btnOKClick();
            return dialog.result();
        });
        // The control passed as sender decides whether the dialog adds a record or edits the
        // current one.
        w->btnAddClick(control(w.get(), action == "add" ? "btnAdd" : "btnEdit"));
    }
    QCOMPARE(control<QGroupBox>(w.get(), "gb5")->title(), caption);
    QCOMPARE(control<QLineEdit>(w.get(), "val2")->text(), result);
    QCOMPARE(text(w.get(), "Skl"), skl);
    QCOMPARE(text(w.get(), "l4"), how);
    QCOMPARE(text(w.get(), "l5"), nominal);
    QCOMPARE(text(w.get(), "l1"), count);
    QCOMPARE(text(w.get(), "l8"), newest);
    // No view asked anything of its own.
    QCOMPARE(f->prompts.texts(ScriptedPrompts::Kind::Message), QStringList());
}

// A record with source 4 shows the shipped-with-program text in l50 and hides l4; moving back to
// the source 1 record restores both.
void TestInfoPanel::shippedRecord() {
    f->db.add("USD", QDate(2009, 1, 10), 1, 29.3804, 4);
    f->db.add("USD", QDate(2009, 1, 14), 1, 29.9, 1);
    auto w = f->makeWindow();
    QCOMPARE(text(w.get(), "l50"), QStringLiteral("Текущая запись добавлена"));
    QCOMPARE(text(w.get(), "l4"), QStringLiteral("из системы \"КонсультантПлюс\""));
    QVERIFY(control(w.get(), "l4")->isVisibleTo(w.get()));
    w->activeTable().moveTo(1);
    QCOMPARE(text(w.get(), "l50"), QStringLiteral("Текущая запись поставлена с программой"));
    QVERIFY(!control(w.get(), "l4")->isVisibleTo(w.get()));
    w->activeTable().moveTo(0);
    QCOMPARE(text(w.get(), "l50"), QStringLiteral("Текущая запись добавлена"));
    QVERIFY(control(w.get(), "l4")->isVisibleTo(w.get()));
}

QTEST_MAIN(TestInfoPanel)
#include "tst_infopanel.moc"
