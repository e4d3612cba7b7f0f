/*
 * Holds the text of the library's books as tables and turns them into book files. demo_books lists
 * the pages, book() gives each the same arrangement of picture, name and text, and add_books
 * encodes the results. The books depend on one another through their links, which name another
 * book's file and a page title in it, so a renamed file or title must be changed in every text
 * that points to it.
 */
#include "demodata/demo_books.h"

#include "demodata/menu_pictures.h"
#include "demodata/portrait_art.h"

namespace demodata {

namespace {

constexpr int kFramePicture = 403;  // the open frame around every page

// A link in a text reads <shown words,book file,page title>, and its last part must repeat the
// title letter for letter: "<Reitern,EinheitenImperium.txt,4 Reiter>" shows an inflected name but
// leads to the page "4 Reiter". The members point to string literals, so nothing here owns memory.
struct Page {
  const char* title;  // the link target: a number and the name without special letters
  const char* name;
  int picture;  // a menu archive entry
  const char* text;
};

// The second realm's portraits follow the first's at a fixed distance: realm 0 adds nothing to the
// base, realm 1 adds that distance once. Used here with realms 0 and 1 only.
int portrait(int realm, int kind) { return kCampPortraits + realm * kSecondRealmCampPortraits + portrait_number(kind); }
// Item numbers start at 1 and the pictures at kItemPictures, so item(5) is kItemPictures + 4.
int item(int id) { return kItemPictures + id - 1; }

// The frame belongs to the layout of the whole book and is given once; everything in the page's
// own list is repeated per page. Picture, name and text have the same places on every page, so a
// longer text has to fit the same box.
testdata::TestBook book(const std::vector<Page>& pages) {
  testdata::TestBook b;
  b.layout = {"GRF:0,0," + std::to_string(kFramePicture)};
  for (const Page& p : pages)
    b.pages.push_back({p.title,
                       {"GPOS:90,150", "GRF:" + std::to_string(p.picture), "NPOS:60,330",
                        std::string("Name:\"") + p.name + "\"", "TPOS:420,120,940,660"},
                       std::string(p.text)});
  return b;
}

}  // namespace

// Only the empire's and the orcs' pages use camp portraits; all others show item pictures. The
// number in a title need not count the pages: the item book has 5 and 12, the numbers of the items
// shown. Letters outside ASCII are octal escapes, which end after three digits; a hex escape would
// swallow a following letter such as the c in "zur\374ck".
std::vector<DemoBook> demo_books() {
  return {
      {"EinheitenImperium.txt",
       book({{"1 Schwertkaempfer", "Schwertk\344mpfer", portrait(0, 0),
              "Der Kern jedes Heeres von Grauwacht. Sie halten die Reihe gegen die "
              "<Orkkrieger,EinheitenOrks.txt,1 Orkkrieger> und tragen gern ein "
              "<Wachtschwert,Gegenstaende.txt,5 Wachtschwert>."},
             {"2 Speertraeger", "Speertr\344ger", portrait(0, 1),
              "Mit langen Speeren halten sie die <Wolfsreiter,EinheitenOrks.txt,4 Wolfsreiter> fern."},
             {"3 Bogenschuetzen", "Bogensch\374tzen", portrait(0, 2),
              "Sie schie\337en weit, doch im Nahkampf sind sie schwach.~LDie "
              "<Heilung,Magie.txt,2 Heilung> der Magier bringt sie wieder auf die Beine."},
             {"4 Reiter", "Reiter", portrait(0, 3),
              "Schnell und hart im Angriff. Gegen <Armbrustsch\374tzen,EinheitenZwerge.txt,2 Armbrustschuetzen> "
              "reiten sie am besten von der Seite an."}})},
      {"EinheitenOrks.txt",
       book({{"1 Orkkrieger", "Orkkrieger", portrait(1, 0),
              "Wild und zahlreich. Vor den <Schwertk\344mpfern,EinheitenImperium.txt,1 Schwertkaempfer> "
              "weichen sie nur selten."},
             {"2 Orkspeere", "Orkspeere", portrait(1, 1),
              "Sie schirmen die Schamanen und ihren <Feuerball,Magie.txt,1 Feuerball>."},
             {"3 Orkschuetzen", "Orksch\374tzen", portrait(1, 2),
              "Ihre Pfeile treffen selten, aber sie haben viele davon. Ein "
              "<Kettenhemd,Gegenstaende.txt,12 Kettenruestung> h\344lt sie ab."},
             {"4 Wolfsreiter", "Wolfsreiter", portrait(1, 3),
              "Sie jagen Bogensch\374tzen. Die <Reiter,EinheitenImperium.txt,4 Reiter> von Grauwacht halten "
              "dagegen."}})},
      {"EinheitenZwerge.txt",
       book({{"1 Axtkaempfer", "Axtk\344mpfer", item(20),
              "Aus den Bergen des Nordens, z\344h wie ihr Fels. Ihre \304xte tauschen sie gern mit den "
              "<Amazonen,EinheitenNeutrale.txt,2 Amazonen> gegen Bogen."},
             {"2 Armbrustschuetzen", "Armbrustsch\374tzen", item(21),
              "Langsam beim Laden, doch ihre Bolzen durchschlagen jede "
              "<Kettenr\374stung,Gegenstaende.txt,12 Kettenruestung>."}})},
      {"EinheitenNeutrale.txt", book({{"1 Raeuber", "R\344uber", item(30),
                                       "Sie k\344mpfen f\374r jeden, der zahlt, und fliehen vor den "
                                       "<Reitern,EinheitenImperium.txt,4 Reiter>."},
                                      {"2 Amazonen", "Amazonen", item(31),
                                       "Kriegerinnen aus dem S\374den, geschickt mit dem Bogen, im "
                                       "<Kettenhemd,Gegenstaende.txt,12 Kettenruestung> aber selten."}})},
      {"Magie.txt",
       book({{"1 Feuerball", "Feuerball", item(40),
              "Ein Ball aus Flammen, der eine ganze Reihe trifft. Die Schamanen der "
              "<Orks,EinheitenOrks.txt,2 Orkspeere> kennen ihn auch."},
             {"2 Heilung", "Heilung", item(41),
              "Schlie\337t Wunden und bringt gefallene <Bogensch\374tzen,EinheitenImperium.txt,3 Bogenschuetzen> "
              "zur\374ck in die Reihe."}})},
      {"Gegenstaende.txt", book({{"5 Wachtschwert", "Wachtschwert", item(5),
                                  "Die Klinge der Grenzwacht: mehr Wucht im Nahkampf f\374r jeden "
                                  "<Schwertk\344mpfer,EinheitenImperium.txt,1 Schwertkaempfer>."},
                                 {"12 Kettenruestung", "Kettenr\374stung", item(12),
                                  "Sch\374tzt vor Pfeilen, nicht vor dem <Feuerball,Magie.txt,1 Feuerball>."}})},
  };
}

// Files each book under the very name that the links use, so a link's file part can be found in
// the same folder.
void add_books(testdata::DatasetFiles& files) {
  for (const DemoBook& b : demo_books()) {
    // The text is already in single bytes, so it is copied into the file unchanged.
    const std::string text = testdata::book_text(b.book);
    files["Scripts/" + b.file] = {text.begin(), text.end()};
  }
}

}  // namespace demodata
