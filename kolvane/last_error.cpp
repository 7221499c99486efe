/*
 * Keeps the last error text in one shared UTF-8 buffer; each set replaces it and clear empties it.
 */
#include "last_error.h"

namespace kolvane {
namespace {

QByteArray g_last_error;

} // namespace

void set_last_error(const QString &text) { g_last_error = text.toUtf8(); }
void clear_last_error() { g_last_error.clear(); }
const QByteArray &last_error_utf8() { return g_last_error; }

} // namespace kolvane
