#include "ui/calc/CalculationWindow.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Prompts.h"
#include "common/Settings.h"
#include "ui/calc/CalcChartPage.h"
#include "ui/calc/CalcConversionPage.h"
#include "ui/calc/CalcDocument.h"
#include "ui/calc/CalcInflationPage.h"
#include "ui/calc/CalcInterestPage.h"
#include "ui/calc/SeriesChart.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kCsvFilter = QStringLiteral("Таблица CSV (*.csv)|*.csv|Документ HTML (*.html)|*.html");
const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)|*.pdf");

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(": ") + file.errorString());
}
} // namespace

CalculationWindow::CalculationWindow(const CalcServices& services, Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(services.db), m_settings(settings), m_prompts(services.prompts),
      m_clock(services.clock), m_regional(services.regional),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); }) {
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(QStringLiteral("Расчёты"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsCalc"));
    m_interest = new CalcInterestPage(services, m_tabs);
    m_conversion = new CalcConversionPage(services, m_tabs);
    m_inflation = new CalcInflationPage(services, m_tabs);
    m_chart = new CalcChartPage(services, m_tabs);
    m_tabs->addTab(m_interest, QStringLiteral("Проценты"));
    m_tabs->addTab(m_conversion, QStringLiteral("Пересчёт валюты"));
    m_tabs->addTab(m_inflation, QStringLiteral("Инфляция"));
    m_tabs->addTab(m_chart, QStringLiteral("График ряда"));

    auto* copy = new QPushButton(QStringLiteral("Копировать"), this);
    copy->setObjectName(QStringLiteral("btnCopy"));
    copy->setToolTip(QStringLiteral("Таблица и вывод — в буфер обмена (вставляется в текстовый редактор как таблица)"));
    auto* save = new QPushButton(QStringLiteral("Сохранить…"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setToolTip(QStringLiteral("Сохранить в файл CSV или HTML"));
    auto* print = new QPushButton(QStringLiteral("Печать…"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* pdf = new QPushButton(QStringLiteral("PDF…"), this);
    pdf->setObjectName(QStringLiteral("btnPdf"));
    pdf->setToolTip(QStringLiteral("Сохранить страницу в файл PDF"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnCalcClose"));
    connect(copy, &QPushButton::clicked, this, &CalculationWindow::copyClick);
    connect(save, &QPushButton::clicked, this, &CalculationWindow::saveClick);
    connect(print, &QPushButton::clicked, this, &CalculationWindow::printClick);
    connect(pdf, &QPushButton::clicked, this, &CalculationWindow::pdfClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // What the documents carry besides the calculation, kept between sessions.
    m_case = new QLineEdit(this);
    m_case->setObjectName(QStringLiteral("edCalcCase"));
    m_case->setPlaceholderText(QStringLiteral("необязательно; печатается в начале документа"));
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("edCalcAuthor"));
    m_author->setPlaceholderText(QStringLiteral("необязательно; печатается в строке подписи"));
    auto* document = new QFormLayout;
    document->addRow(QStringLiteral("Дело / стороны:"), m_case);
    document->addRow(QStringLiteral("Расчёт составил:"), m_author);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(document);
    layout->addLayout(buttons);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (m_runHelp)
            m_runHelp(helpPage());
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == kChart)
            m_chart->refresh();
    });

    m_interest->loadInputs(m_settings);
    m_conversion->loadInputs(m_settings);
    m_inflation->loadInputs(m_settings);
    m_chart->loadInputs(m_settings);
    m_case->setText(m_settings.text(Settings::Key::CalcCase));
    m_author->setText(m_settings.text(Settings::Key::CalcAuthor));
    const int w = m_settings.number(Settings::Key::CalcWidth, 0);
    const int h = m_settings.number(Settings::Key::CalcHeight, 0);
    QSize size = sizeHint().expandedTo(QSize(860, 700));
    if (w > 0 && h > 0)
        size = QSize(w, h);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size.expandedTo(minimumSizeHint()));
    showTab(m_settings.number(Settings::Key::CalcTab, kInterest));
    // A window of its own, yet it closes with the main window: otherwise the program would not end.
    if (parent)
        parent->installEventFilter(this);
}

bool CalculationWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Close && isVisible())
        close();
    return QWidget::eventFilter(watched, event);
}

CalculationWindow::~CalculationWindow() = default;

void CalculationWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshChartIfShown();
}

void CalculationWindow::databaseChanged() {
    // Updates change many records at once: one drawing after them.
    QTimer::singleShot(0, this, &CalculationWindow::refreshChartIfShown);
}

void CalculationWindow::refreshChartIfShown() {
    if (isVisible() && currentTab() == kChart)
        m_chart->refresh();
}

template <typename F> void CalculationWindow::guarded(F&& body) {
    try {
        body();
    } catch (const AppError& e) {
        m_prompts.message(e.text());
    }
}

void CalculationWindow::showTab(int tab) {
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}

int CalculationWindow::currentTab() const {
    return m_tabs->currentIndex();
}

CalcReport CalculationWindow::currentReport() const {
    switch (currentTab()) {
    case kInterest:
        return m_interest->report();
    case kConversion:
        return m_conversion->report();
    case kInflation:
        return m_inflation->report();
    case kChart:
        return m_chart->report();
    default:
        return {};
    }
}

bool CalculationWindow::haveResult() {
    if (!currentReport().isEmpty())
        return true;
    m_prompts.message(m_tabs->currentWidget() == m_chart ? QStringLiteral("Сначала постройте график.")
                                                         : QStringLiteral("Сначала выполните расчёт."));
    return false;
}

void CalculationWindow::copyClick() {
    if (!haveResult())
        return;
    QMimeData* data = CalcExport::toMimeData(documentReport(), m_regional);
    if (m_tabs->currentWidget() == m_chart)
        data->setImageData(m_chart->chart()->grab().toImage());
    QApplication::clipboard()->setMimeData(data);
}

void CalculationWindow::saveClick() {
    guarded([this] {
        if (!haveResult())
            return;
        QString path = m_prompts.saveFile(kCsvFilter, proposedPath(QStringLiteral("csv")));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".csv");
        if (QFileInfo(path).suffix().compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0 ||
            QFileInfo(path).suffix().compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0)
            saveHtml(path);
        else
            saveCsv(path);
    });
}

void CalculationWindow::saveCsv(const QString& path) const {
    writeFile(path, CalcExport::toCsv(currentReport(), m_regional));
}

void CalculationWindow::saveHtml(const QString& path) const {
    writeFile(path, CalcExport::toHtml(documentReport(), m_regional).toUtf8());
}

CalcReport CalculationWindow::documentReport() const {
    CalcReport report = currentReport();
    report.caseText = m_case->text();
    report.author = m_author->text();
    return report;
}

QString CalculationWindow::proposedPath(const QString& suffix) const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = CalcExport::proposedFileName(currentReport(), m_regional, suffix);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void CalculationWindow::printTo(QPagedPaintDevice& device) const {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    if (m_tabs->currentWidget() == m_chart)
        m_chart->print(device);
    else
        CalcDocument::print(documentReport(), m_regional, device);
}

void CalculationWindow::printClick() {
    guarded([this] {
        if (!haveResult())
            return;
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, this);
        preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printTo(*p); });
        m_runDialog(preview);
    });
}

void CalculationWindow::pdfClick() {
    guarded([this] {
        if (!haveResult())
            return;
        QString path = m_prompts.saveFile(kPdfFilter, proposedPath(QStringLiteral("pdf")));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        savePdf(path);
    });
}

void CalculationWindow::savePdf(const QString& path) const {
    {
        QPdfWriter writer(path);
        writer.setTitle(currentReport().title);
        writer.setCreator(QStringLiteral("Tarvel"));
        writer.setResolution(300);
        printTo(writer);
    }
    if (QFileInfo(path).size() <= 0)
        throw AppError(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path));
}

void CalculationWindow::saveInputs() {
    m_settings.setValues({{Settings::Key::CalcWidth, width()},
                          {Settings::Key::CalcHeight, height()},
                          {Settings::Key::CalcTab, currentTab()},
                          {Settings::Key::CalcCase, m_case->text()},
                          {Settings::Key::CalcAuthor, m_author->text()}});
    m_interest->saveInputs(m_settings);
    m_conversion->saveInputs(m_settings);
    m_inflation->saveInputs(m_settings);
    m_chart->saveInputs(m_settings);
}

void CalculationWindow::closeEvent(QCloseEvent* event) {
    saveInputs();
    QWidget::closeEvent(event);
}
