// The page "Environment": time of day, wind, rain and fog (show_environment_page and
// take_environment_page move the values).
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/editor_document.h"
#include "editor/mission_sheet_pages.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/mission_sheet.h"

namespace {

// The radio button of each wind direction, 0 top clockwise to 7 top left, and its place about the
// strength button (row, column).
constexpr int kWindButtons[8] = {1144, 1145, 1142, 1143, 1141, 1140, 1139, 1146};
// Both tables are indexed by direction and must stay in step: direction 2 is button 1142 at row 1,
// column 2, just right of the strength button at (1, 1).
constexpr int kWindPlaces[8][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};

// The position in each of these lists is the number exchanged with values_, so "wechselnd" is 2.
// Reordering or inserting entries would change what existing records show.
const char* const kVariability[] = {"stabil", "leicht wechselnd", "wechselnd", "ständig wechselnd"};
const char* const kWeather[] = {"starker Regen",        "Regen",      "schwacher Regen",   "Sonnenschein",
                                "schwacher Schneefall", "Schneefall", "starker Schneefall"};
const char* const kFog[] = {"kein Nebel", "schwacher Nebel", "Nebel", "starker Nebel"};

// Taking the array by reference lets N be deduced, so the loop ends with the list and no count has
// to be kept beside it.
template <size_t N>
QComboBox* combo(int id, const char* const (&entries)[N], QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString("ctl_%1").arg(id));
  for (const char* e : entries) c->addItem(QString::fromUtf8(e));
  return c;
}

// values_ holds the page's values between showing and taking. show_values() has to run first:
// take_values() replaces only what the controls offer and passes the rest on as it was loaded,
// such as a weather number beyond the list.
class EnvironmentPageWidget : public MissionSheetPage {
 public:
  explicit EnvironmentPageWidget(QWidget* parent) : MissionSheetPage(parent) {
    auto* time = new QGroupBox("Tageszeit", this);
    time_ = new QLineEdit(time);
    time_->setObjectName("ctl_1000");
    time_->setValidator(new QIntValidator(-32768, 32767, time_));
    (new QVBoxLayout(time))->addWidget(time_);

    auto* wind = new QGroupBox("Windrichtung", this);
    auto* windGrid = new QGridLayout(wind);
    for (int d = 0; d < 8; ++d) {
      directions_[d] = new QRadioButton(wind);
      directions_[d]->setObjectName(QString("ctl_%1").arg(kWindButtons[d]));
      windGrid->addWidget(directions_[d], kWindPlaces[d][0], kWindPlaces[d][1], Qt::AlignCenter);
    }
    strength_ = new QPushButton(wind);
    strength_->setObjectName("ctl_1093");
    // Return can press an auto-default button in a dialog; without this line it could step the
    // wind strength instead of reaching the dialog's own default button.
    strength_->setAutoDefault(false);
    // The next strength is worked out from values_, not from the button's text, and goes straight
    // back there through show_strength.
    connect(strength_, &QPushButton::clicked, this,
            [this] { show_strength(next_wind_strength(values_.windStrength)); });
    // Row 1, column 1 is the one cell of the 3 by 3 block that kWindPlaces leaves free; the
    // variability box goes below the block, across its three columns.
    windGrid->addWidget(strength_, 1, 1);
    windVariability_ = combo(1102, kVariability, wind);
    windGrid->addWidget(windVariability_, 3, 0, 1, 3);

    auto* rain = new QGroupBox("Regen", this);
    weather_ = combo(1103, kWeather, rain);
    weatherVariability_ = combo(1104, kVariability, rain);
    auto* rainLayout = new QVBoxLayout(rain);
    rainLayout->addWidget(weather_);
    rainLayout->addWidget(weatherVariability_);

    auto* fog = new QGroupBox("Nebel", this);
    fog_ = combo(1105, kFog, fog);
    fogVariability_ = combo(1106, kVariability, fog);
    auto* fogLayout = new QVBoxLayout(fog);
    fogLayout->addWidget(fog_);
    fogLayout->addWidget(fogVariability_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(time, 0, 0);
    layout->addWidget(wind, 1, 0, 2, 1);
    layout->addWidget(rain, 0, 1, 2, 1);
    layout->addWidget(fog, 2, 1);
  }

  void show_values() override {
    values_ = show_environment_page(editorDoc.missionParameters);
    time_->setText(QString::number(values_.startTime));
    // The buttons share one parent and so exclude each other: checking the recorded direction
    // clears the one checked before.
    for (int d = 0; d < 8; ++d) directions_[d]->setChecked(d == values_.windDirection);
    show_strength(values_.windStrength);
    // An index beyond the list leaves the box without a choice, the case take_values() has to
    // allow for.
    windVariability_->setCurrentIndex(values_.windVariability);
    weather_->setCurrentIndex(values_.weather);
    weatherVariability_->setCurrentIndex(values_.weatherVariability);
    fog_->setCurrentIndex(values_.fogStrength);
    fogVariability_->setCurrentIndex(values_.fogVariability);
  }

  // A combo without a choice (a record value beyond its list) keeps the record's value.
  void take_values() override {
    // An empty time field is read as 0, as toInt gives 0 for text that is no number.
    values_.startTime = time_->text().toInt();
    // If no button is checked, nothing is assigned and the loaded direction stays.
    for (int d = 0; d < 8; ++d)
      if (directions_[d]->isChecked()) values_.windDirection = d;
    take_choice(windVariability_, values_.windVariability);
    take_choice(weather_, values_.weather);
    take_choice(weatherVariability_, values_.weatherVariability);
    take_choice(fog_, values_.fogStrength);
    take_choice(fogVariability_, values_.fogVariability);
    take_environment_page(editorDoc.missionParameters, values_);
  }

 private:
  // Sets the value and the button's text together. take_values() never reads the strength from the
  // button, so a change of the text alone would be lost.
  void show_strength(int32_t strength) {
    values_.windStrength = strength;
    strength_->setText(QString::number(strength));
  }

  EnvironmentPage values_;
  QLineEdit* time_ = nullptr;
  QRadioButton* directions_[8] = {};
  QPushButton* strength_ = nullptr;
  QComboBox* windVariability_ = nullptr;
  QComboBox* weather_ = nullptr;
  QComboBox* weatherVariability_ = nullptr;
  QComboBox* fog_ = nullptr;
  QComboBox* fogVariability_ = nullptr;
};

}  // namespace

// The page belongs to its Qt parent, which deletes it.
MissionSheetPage* make_environment_page(QWidget* parent) { return new EnvironmentPageWidget(parent); }
