#include "Server/Storage/Checkpointer.h"

namespace Tavrin::Server {
namespace {

constexpr int PagesPerCopy = 16'000;
constexpr int PagesBeforeRestart = 64'000;

} // namespace

void Checkpointer::Advance(Database& writer) {
    const int pages = writer.LoggedPages();
    if (pages < pagesHandedOver)
        pagesHandedOver = 0;

    if (pages >= PagesBeforeRestart)
        writer.Checkpoint();
    else if (pages >= pagesHandedOver + PagesPerCopy && worker.TryPost([this] { db.Checkpoint(); }))
        pagesHandedOver = pages;
}

void Checkpointer::Rest(Database& writer) {
    const int pages = writer.LoggedPages();
    if (pages > pagesHandedOver && worker.TryPost([this] { db.Checkpoint(); }))
        pagesHandedOver = pages;
}

} // namespace Tavrin::Server
