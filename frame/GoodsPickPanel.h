// The goods pick panel of the statistics windows: the goods in use (not disabled, not the
// discount goods) with their category, filtered by name, pinyin code, code or size as the
// operator types; confirming hands the goods' row over.
#pragma once
#include "database/Database.h"
#include "frame/PickPanel.h"

class ListGrid;
class SharedQuery;

class GoodsPickPanel : public PickPanel {
    Q_OBJECT
public:
    GoodsPickPanel(SharedQuery *query, QWidget *parent);
    ListGrid *grid() const { return m_grid; }
    // Reads the goods afresh, by code.
    void openList();
    void showFiltered(const QString &typed) override;
    bool confirm() override;

signals:
    void picked(const Row &goods);

private:
    ListGrid *m_grid;
};
