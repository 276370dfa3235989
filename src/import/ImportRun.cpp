#include "ImportRun.h"

#include "ImportText.h"

bool ImportRun::readLine(QString& line) {
    if (!reader.next(lineBytes))
        return false;
    if (dosMode)
        line = DecodeDosLine(lineBytes);
    else
        decodeWindows1251(lineBytes, line);
    return true;
}

void runRecognition(ImportRun& run, QStringView signature, const ImportParser& parser) {
    QByteArray bytes;
    while (run.reader.next(bytes)) {
        if (FindText(signature, decodeWindows1251(bytes)) > 0) {
            parser(run);
        } else if (FindText(signature, DecodeDosLine(bytes)) > 0) {
            run.dosMode = true;
            parser(run);
        }
    }
}
