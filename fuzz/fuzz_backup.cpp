// Arbitrary bytes as a backup file. Whatever is accepted must write out as a backup that reads back to
// the same canonical stores (so a restore followed by a backup never drifts), and its checksum must
// hold: the same stores with one value changed are refused.
#include "store/Backup.h"

#include <QJsonArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "backup property broken: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonObject stores;
    if (!Backup::read(bytes, stores).isEmpty()) return 0;
    QJsonObject again;
    if (!Backup::read(Backup::document(stores), again).isEmpty()) fail("its own backup is refused");
    if (again != stores) fail("canonical stores changed on a second pass");
    QByteArray tampered = Backup::document(stores);
    const qsizetype at = tampered.indexOf("\"rate\":");
    if (at > 0) {
        const bool wasTrue = tampered.mid(at, 11) == "\"rate\":true";
        tampered.replace(at, wasTrue ? 11 : 12, wasTrue ? "\"rate\":false" : "\"rate\":true");
        QJsonObject ignored;
        if (Backup::read(tampered, ignored).isEmpty()) fail("a changed value passed the checksum");
    }
    return 0;
}
