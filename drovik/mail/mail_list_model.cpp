/*
 * Holds listed mail messages compactly and shows them through a Qt table model. MailRows appends
 * each row's five texts to one shared UTF-8 block, each ended by a NUL, and records only the
 * offset where the row starts. The server id and tick flag sit in parallel vectors indexed by row.
 * MailListModel owns one MailRows, which assign replaces whole inside a model reset. Display and
 * tooltip requests walk the block, and only column 0 carries a tick box, changed through setData.
 */
#include "mail_list_model.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

constexpr int kColumns = 5;

} // namespace

void MailRows::add(const MailRow &row, const QByteArray &id)
{
    // Taken before appending, so starts_[row] is the offset of the row's first text.
    starts_.push_back(texts_.size());
    for (const QString *text : {&row.to, &row.from, &row.sender, &row.subject, &row.size})
        texts_.append(text->toUtf8()).append('\0');
    ids_.push_back(id);
    ticks_.push_back(row.ticked);
}

QString MailRows::text(int row, int column) const
{
    qsizetype at = starts_[static_cast<std::size_t>(row)];
    // Each step skips past one terminator. For a block "a\0bc\0…" starting at 0, column 1 moves to
    // 2, and the length indexOf('\0', 2) - 2 = 2 gives "bc".
    for (int c = 0; c < column; ++c)
        at = texts_.indexOf('\0', at) + 1;
    return QString::fromUtf8(texts_.constData() + at, texts_.indexOf('\0', at) - at);
}

bool MailRows::identified() const
{
    // True as soon as one id is non-empty. All ids empty means the listing had no UIDL, and
    // deletion then works by message numbers.
    return std::any_of(ids_.begin(), ids_.end(), [](const QByteArray &id) { return !id.isEmpty(); });
}

void MailListModel::assign(MailRows rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int MailListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : rows_.size();
}

int MailListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant MailListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return rows_.text(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == 0)
        return rows_.ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool MailListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::CheckStateRole || index.column() != 0)
        return false;
    // Any value other than Qt::Checked unticks the row.
    rows_.tick(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags MailListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // No editable flag: texts stay read-only, and only the first column's tick box can be toggled.
    return index.column() == 0 ? shown | Qt::ItemIsUserCheckable : shown;
}

QVariant MailListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[kColumns] = {
        QT_TRANSLATE_NOOP("MailListModel", "Кому"), QT_TRANSLATE_NOOP("MailListModel", "От"),
        QT_TRANSLATE_NOOP("MailListModel", "Отправитель"), QT_TRANSLATE_NOOP("MailListModel", "Тема сообщения"),
        QT_TRANSLATE_NOOP("MailListModel", "Размер")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QCoreApplication::translate("MailListModel", captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
