#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The invoice record: everything known of one opened UBL 2 Invoice document.
// A passive record of plain fields; Read() fills it from the file UBLfile
// names. Texts are element texts as found (codes, dates and numbers stay
// text); the arrays are appended one by one, each on its own, so entry k of
// one need not belong to the same line, subtotal or account as entry k of
// another. One record serves one document: make a fresh one for every file.
class UBLreader
{
public:
    // Loads the file that UBLfile names and fills the fields. A missing file
    // changes nothing and shows nothing. A file that cannot be read or is not
    // well-formed XML shows one message "XML error: ..." through the message
    // hook and leaves the record as it was.
    virtual void Read();
    virtual ~UBLreader() = default;

    QString UBLdata; // never set, never read
    QString UBLfile; // path of the document to read; set before Read()
    QString UBLversie;
    QString INVnumber;
    QString INVdate;
    QString INVtaxDate;
    QString INVtype;
    QString INVcurrency;
    QString LEVname;
    QString LEVPAstreet;
    QString LEVPAnumber;
    QString LEVPAcity;
    QString LEVPAzipcode;
    QString LEVPAcountrycode;
    QString LEVPAcountryname;
    QString LEVvatNR;
    QString LEVkvkNR;
    QString LEVphone;
    QString LEVfax;
    QString LEVemail;
    QString LEVPApostbox;
    QString LEVVLstreet;
    QString LEVVLcity;
    QString LEVVLnumber;
    QString LEVVLcountrycode;
    QString LEVVLcountryname;
    QString DEBname;
    QString DEBemail;
    QString DEBfax;
    QString DEBvatNR;
    QString DEBkvkNR;
    QString DEBPAcity;
    QString DEBPAcountrycode;
    QString DEBPAcountryname;
    QString DEBPAnumber;
    QString DEBPApostbox;
    QString DEBPAstreet;
    QString DEBPAzipcode;
    QString DEBphone;
    QString DEBFLcity;
    QString DEBFLstreet;
    QString DEBFLcountrycode;
    QString DEBFLnumber;
    QString DEBFLcountryname;
    QString PDFname;
    QByteArray PDFdata; // the attachment's decoded bytes, any value, own length
    QString BETAALwijze;
    QString BETAALdatum;
    QString BETAALinstructie;
    QStringList BETAALrekening;
    QStringList BETAALrekeningBIC;
    QString BETAALvoorwaarden;
    double BTWtotaal = 0.0;
    QList<double> BTWSUBgrondslag;
    QList<double> BTWSUBbedrag;
    QList<double> BTWSUBpercentage;
    QStringList BTWSUBnaam;
    double INVexclusiefBTW = 0.0;
    double INVinclusiefBTW = 0.0;
    double INVbedrag = 0.0;
    QStringList REGELnr;
    QList<double> REGELhoeveelheid;
    QList<double> REGELbedrag;
    QList<double> REGELbtwbedrag;
    QList<double> REGELbtwpercentage;
    QStringList REGELbtwnaam;
    QStringList REGELitemomschrijving;
    QStringList REGELitemNaam;
    QStringList REGELitemInfo;
    QStringList REGELitemLEVNR;
    QList<double> REGELitemPrijs;
    QList<double> REGELitemHoeveelheid;
    QString LEVcontactPachternaam;
    QString DEBFLzipcode;
    QString LEVVLzipcode;
    QString INVleverdatum;
    QString DEBnummer;
    QString LEVwebsite;
    QString DEBIBAN;
    QString DEBcontactperson;
    QString LEVcontactpersoon;
    QString INVomschrijving;
    QString INVperiodeStart;
    QString INVperiodeEinde;
};

// Calls visit(name, field) for every field of the record in declaration order,
// UBLfile included. The field is a QString, QByteArray, double, QStringList or
// QList<double>. For the dump tool and the tests.
template <class Record, class Visitor>
void visitFields(Record &r, Visitor &&visit)
{
#define KESTRILA_FIELD(f) visit(#f, r.f)
    KESTRILA_FIELD(UBLdata); KESTRILA_FIELD(UBLfile); KESTRILA_FIELD(UBLversie);
    KESTRILA_FIELD(INVnumber); KESTRILA_FIELD(INVdate); KESTRILA_FIELD(INVtaxDate);
    KESTRILA_FIELD(INVtype); KESTRILA_FIELD(INVcurrency); KESTRILA_FIELD(LEVname);
    KESTRILA_FIELD(LEVPAstreet); KESTRILA_FIELD(LEVPAnumber); KESTRILA_FIELD(LEVPAcity);
    KESTRILA_FIELD(LEVPAzipcode); KESTRILA_FIELD(LEVPAcountrycode); KESTRILA_FIELD(LEVPAcountryname);
    KESTRILA_FIELD(LEVvatNR); KESTRILA_FIELD(LEVkvkNR); KESTRILA_FIELD(LEVphone);
    KESTRILA_FIELD(LEVfax); KESTRILA_FIELD(LEVemail); KESTRILA_FIELD(LEVPApostbox);
    KESTRILA_FIELD(LEVVLstreet); KESTRILA_FIELD(LEVVLcity); KESTRILA_FIELD(LEVVLnumber);
    KESTRILA_FIELD(LEVVLcountrycode); KESTRILA_FIELD(LEVVLcountryname); KESTRILA_FIELD(DEBname);
    KESTRILA_FIELD(DEBemail); KESTRILA_FIELD(DEBfax); KESTRILA_FIELD(DEBvatNR);
    KESTRILA_FIELD(DEBkvkNR); KESTRILA_FIELD(DEBPAcity); KESTRILA_FIELD(DEBPAcountrycode);
    KESTRILA_FIELD(DEBPAcountryname); KESTRILA_FIELD(DEBPAnumber); KESTRILA_FIELD(DEBPApostbox);
    KESTRILA_FIELD(DEBPAstreet); KESTRILA_FIELD(DEBPAzipcode); KESTRILA_FIELD(DEBphone);
    KESTRILA_FIELD(DEBFLcity); KESTRILA_FIELD(DEBFLstreet); KESTRILA_FIELD(DEBFLcountrycode);
    KESTRILA_FIELD(DEBFLnumber); KESTRILA_FIELD(DEBFLcountryname); KESTRILA_FIELD(PDFname);
    KESTRILA_FIELD(PDFdata); KESTRILA_FIELD(BETAALwijze); KESTRILA_FIELD(BETAALdatum);
    KESTRILA_FIELD(BETAALinstructie); KESTRILA_FIELD(BETAALrekening); KESTRILA_FIELD(BETAALrekeningBIC);
    KESTRILA_FIELD(BETAALvoorwaarden); KESTRILA_FIELD(BTWtotaal); KESTRILA_FIELD(BTWSUBgrondslag);
    KESTRILA_FIELD(BTWSUBbedrag); KESTRILA_FIELD(BTWSUBpercentage); KESTRILA_FIELD(BTWSUBnaam);
    KESTRILA_FIELD(INVexclusiefBTW); KESTRILA_FIELD(INVinclusiefBTW); KESTRILA_FIELD(INVbedrag);
    KESTRILA_FIELD(REGELnr); KESTRILA_FIELD(REGELhoeveelheid); KESTRILA_FIELD(REGELbedrag);
    KESTRILA_FIELD(REGELbtwbedrag); KESTRILA_FIELD(REGELbtwpercentage); KESTRILA_FIELD(REGELbtwnaam);
    KESTRILA_FIELD(REGELitemomschrijving); KESTRILA_FIELD(REGELitemNaam); KESTRILA_FIELD(REGELitemInfo);
    KESTRILA_FIELD(REGELitemLEVNR); KESTRILA_FIELD(REGELitemPrijs); KESTRILA_FIELD(REGELitemHoeveelheid);
    KESTRILA_FIELD(LEVcontactPachternaam); KESTRILA_FIELD(DEBFLzipcode); KESTRILA_FIELD(LEVVLzipcode);
    KESTRILA_FIELD(INVleverdatum); KESTRILA_FIELD(DEBnummer); KESTRILA_FIELD(LEVwebsite);
    KESTRILA_FIELD(DEBIBAN); KESTRILA_FIELD(DEBcontactperson); KESTRILA_FIELD(LEVcontactpersoon);
    KESTRILA_FIELD(INVomschrijving); KESTRILA_FIELD(INVperiodeStart); KESTRILA_FIELD(INVperiodeEinde);
#undef KESTRILA_FIELD
}
