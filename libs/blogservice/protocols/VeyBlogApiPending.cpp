#include "VeyBlogApi.h"

// Downloads through the blog client are left open: they answer "not supported".

void TVeyBlogApi::DownloadFileA(const QString& url, QString& localFileName) {
    UnsupportedOperation();
}

void TVeyBlogApi::DownloadFileB(const QString& url, QIODevice* stream) {
    UnsupportedOperation();
}
