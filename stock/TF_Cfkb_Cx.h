// "拆分/捆绑查询": the warehouse and handler both query tabs of the split and bundle window
// are narrowed to; the loss query's dialog with the split's or bundle's warehouse caption.
#pragma once
#include "stock/TF_Bsby_Cx.h"

class TF_Cfkb_Cx : public TF_Bsby_Cx {
    Q_OBJECT
public:
    TF_Cfkb_Cx(bool bundle, QWidget *parent = nullptr);
};
