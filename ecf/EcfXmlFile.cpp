/*
 * Caches the row of ECF.xml and uses the file's stamp to decide when to parse it again.
 */
#include "ecf/EcfXmlFile.h"

#include <QFile>
#include <sys/stat.h>

namespace mirovex {

EcfXmlRow EcfXmlFile::read() {
    // The stamp is taken before loading, so a change made during the load causes another read next
    // time.
    const Stamp agora = stamp();
    if (!row_ || agora != stamp_) {
        row_ = EcfXml::load(path_);
        stamp_ = agora;
    }
    return *row_;
}

void EcfXmlFile::write(const EcfXmlRow& row) {
    // Dropped first: if save raises, the next read goes to the disk.
    row_.reset();
    EcfXml::save(path_, row);
    row_ = row;
    stamp_ = stamp();
}

EcfXmlFile::Stamp EcfXmlFile::stamp() const {
    struct stat estado {};
    if (::stat(QFile::encodeName(path_).constData(), &estado) != 0)
        return {};
    return {quint64(estado.st_ino), qint64(estado.st_mtim.tv_sec) * 1000000000 + estado.st_mtim.tv_nsec,
            qint64(estado.st_size)};
}

} // namespace mirovex
