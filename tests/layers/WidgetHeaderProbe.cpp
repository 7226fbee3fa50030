// Compiled by the layers' test as a file of the lowest layer would be; it must not compile.
#ifdef MIROVEX_PROBE_MODULE_PATH
#include <QtWidgets/QWidget>
#else
#include <QWidget>
#endif

int probe() {
    return sizeof(QWidget);
}
