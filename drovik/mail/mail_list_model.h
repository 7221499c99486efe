#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QByteArray>

#include "drovik/mail/mail_logic.h"

// Listed messages as rows of the page's table, each with the id the server gave its message and
// whether it is ticked. The texts of all rows share one block, in UTF-8, and a row adds only where
// its texts start: a mailbox of hundreds of thousands of tiny messages takes little more than its
// texts, where an item object per cell would take several times as much.
class MailRows {
public:
    void add(const MailRow &row, const QByteArray &id);
    int size() const { return static_cast<int>(starts_.size()); }
    // Columns as the table's: to, from, sender, subject, size.
    QString text(int row, int column) const;
    const QByteArray &id(int row) const { return ids_[static_cast<std::size_t>(row)]; }
    bool ticked(int row) const { return ticks_[static_cast<std::size_t>(row)]; }
    void tick(int row, bool on) { ticks_[static_cast<std::size_t>(row)] = on; }
    // Some message has an id: the server answered UIDL.
    bool identified() const;

private:
    QByteArray texts_;              // each row's five texts, each ended by a '\0', which inert texts never hold
    std::vector<qsizetype> starts_; // where each row's texts start in texts_
    std::vector<QByteArray> ids_;
    std::vector<bool> ticks_;
};

// messages_table_'s rows, its captions and the tick boxes of its first column.
class MailListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void assign(MailRows rows);
    const MailRows &rows() const { return rows_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    MailRows rows_;
};
