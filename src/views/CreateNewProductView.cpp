#include "CreateNewProductView.h"

#include "Settings.h"
#include "net/FormPost.h"
#include "utils/TextUtil.h"

QNetworkReply* CreateNewProductView::sendData2Server(const ProductVO& product) {
    const FormPost::Fields fields = {
        {QStringLiteral("name"), product.name},
        {QStringLiteral("kkal"), TextUtil::shortest(product.kkal)},
        {QStringLiteral("fat"), TextUtil::shortest(product.fat)},
        {QStringLiteral("prot"), TextUtil::shortest(product.protaine)},
        {QStringLiteral("carb"), TextUtil::shortest(product.carbone)},
    };
    return FormPost::send(QUrl(Settings::SERVER + SCRIPT), fields, QStringLiteral("sendData2Server"));
}
