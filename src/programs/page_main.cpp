// The program on the web page: the page has already read the records' store in.
#include "programs/page_runner.h"

int main() {
  return lapo::runPage();
}
