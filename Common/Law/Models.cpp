#include "Common/Law/Models.h"

#include "Common/Text/Figures.h"
#include "Common/Text/Ranges.h"
#include "Common/Text/Sentences.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

template <class TFitter>
auto Attempt(TFitter Fitter, std::string& Problem) -> std::optional<decltype(Fitter())>
{
    try {
        return Fitter();
    } catch (const TFailure& Failure) {
        Problem = Failure.what();
        return std::nullopt;
    }
}

// A failure's message after a comma: its first letter small.
std::string SmallFirst(std::string Text)
{
    if (!Text.empty() && Text[0] >= 'A' && Text[0] <= 'Z')
        Text[0] = static_cast<char>(Text[0] - 'A' + 'a');
    return Text;
}

std::string Amperes(long double Value)
{
    return FigureText(Value, "A");
}

std::string CoveredText(const TModelFits& Fits)
{
    return FigureText(Fits.LowestCurrent) + " to " + Amperes(Fits.HighestCurrent);
}

std::string WorstText(const std::vector<TFittedRating>& Ratings, std::size_t Worst)
{
    const TFittedRating& R = Ratings[Worst];
    return GivenText(R.Hours) + " h, " + SignedPercentText(R.ResidualPercent, 1);
}

std::string KineticFigures(const TKinetic& M)
{
    return "qmax = " + FigureText(M.MaxAh, "Ah") + ", c = " + QuantityText(M.C, 3) + ", k = " + QuantityText(M.K, 3)
         + " /h";
}

std::string CeilingFigures(const TCeiling& M)
{
    return "Cm = " + FigureText(M.MaxAh, "Ah") + ", I0 = " + Amperes(M.KneeAmperes) + ", n = " + QuantityText(M.N, 3);
}

std::string PeukertFigures(const TFit& Fit)
{
    return "n = " + ExponentTwoDecimals(Fit.Law.N) + ", " + FigureText(Fit.Law.Capacity, "Ah") + " at "
         + GivenText(Fit.Law.Hours) + " h";
}

bool Fitted(const TModelFits& Fits, TModelKind Kind)
{
    switch (Kind) {
    case TModelKind::Peukert:
        return Fits.Peukert.has_value();
    case TModelKind::Kinetic:
        return Fits.Kinetic.has_value();
    case TModelKind::Ceiling:
        return Fits.Ceiling.has_value();
    }
    return false;
}

// The kinetic model through three ratings misses none: its residuals are
// rounding, and no rating is the worst.
bool ThroughEach(const TModelFits& Fits, TModelKind Kind)
{
    return Kind == TModelKind::Kinetic && Fits.Kinetic && Fits.Kinetic->ThroughEach;
}

constexpr TModelKind Kinds[] = {TModelKind::Peukert, TModelKind::Kinetic, TModelKind::Ceiling};

const std::string& ProblemOf(const TModelFits& Fits, TModelKind Kind)
{
    return Kind == TModelKind::Peukert ? Fits.PeukertProblem
         : Kind == TModelKind::Kinetic ? Fits.KineticProblem
                                       : Fits.CeilingProblem;
}

const std::vector<TFittedRating>& RatingsOf(const TModelFits& Fits, TModelKind Kind, std::size_t& Worst)
{
    switch (Kind) {
    case TModelKind::Kinetic:
        Worst = Fits.Kinetic->Worst;
        return Fits.Kinetic->Ratings;
    case TModelKind::Ceiling:
        Worst = Fits.Ceiling->Worst;
        return Fits.Ceiling->Ratings;
    default:
        Worst = Fits.Peukert->Worst;
        return Fits.Peukert->Ratings;
    }
}

std::string FiguresOf(const TModelFits& Fits, TModelKind Kind)
{
    switch (Kind) {
    case TModelKind::Kinetic:
        return KineticFigures(Fits.Kinetic->Model);
    case TModelKind::Ceiling:
        return CeilingFigures(Fits.Ceiling->Model);
    default:
        return PeukertFigures(*Fits.Peukert);
    }
}

// How each model was fitted, for --explain.
std::string MethodLine(const TModelFits& Fits, TModelKind Kind)
{
    switch (Kind) {
    case TModelKind::Kinetic:
        return std::string("  The kinetic model (Manwell & McGowan, 1993): C(T) = qmax * k * c * T / (1 - e^(-kT) + c * "
                           "(kT - 1 + e^(-kT))), ")
             + (Fits.Kinetic->ThroughEach ? "through each of the three ratings (their ratio method)\n"
                                          : "least squares on log C\n");
    case TModelKind::Ceiling:
        return "  The ceiling model: C = Cm / (1 + (I / I0)^n), least squares on log C, each rating at its own "
               "current I = C / H\n";
    default:
        return "  Peukert's law: t = H * (C / (I * H))^n, least squares on log H against log I\n";
    }
}

} // namespace

TModelFits FitModels(std::span<const TRating> Ratings)
{
    TModelFits Fits;
    Fits.Peukert = Attempt([&] { return FitRatings(Ratings); }, Fits.PeukertProblem);
    if (Ratings.size() > MaxModelRatings) {
        Fits.KineticProblem = Fits.CeilingProblem = "The models are fitted to " + CountText(MaxModelRatings)
                                                  + " ratings at most, not " + CountText(Ratings.size());
    } else {
        Fits.Kinetic = Attempt([&] { return FitKinetic(Ratings); }, Fits.KineticProblem);
        Fits.Ceiling = Attempt([&] { return FitCeiling(Ratings); }, Fits.CeilingProblem);
    }
    for (std::size_t I = 0; I < Ratings.size(); ++I) {
        const long double Current = Ratings[I].Capacity / Ratings[I].Hours;
        Fits.LowestCurrent = I == 0 ? Current : std::min(Fits.LowestCurrent, Current);
        Fits.HighestCurrent = I == 0 ? Current : std::max(Fits.HighestCurrent, Current);
    }
    return Fits;
}

long double ModelRuntime(const TModelFits& Fits, TModelKind Kind, long double Amperes)
{
    switch (Kind) {
    case TModelKind::Kinetic:
        return KineticRuntime(Fits.Kinetic->Model, Amperes);
    case TModelKind::Ceiling:
        return CeilingRuntime(Fits.Ceiling->Model, Amperes);
    default:
        return Runtime(Fits.Peukert->Law, Amperes);
    }
}

long double ModelCapacityAtCurrent(const TModelFits& Fits, TModelKind Kind, long double Amperes)
{
    if (Kind == TModelKind::Ceiling)
        return CeilingCapacityAtCurrent(Fits.Ceiling->Model, Amperes);
    return Amperes * ModelRuntime(Fits, Kind, Amperes);
}

std::string ModelName(TModelKind Kind)
{
    return Kind == TModelKind::Peukert ? "Peukert's law"
         : Kind == TModelKind::Kinetic ? "the kinetic model"
                                       : "the ceiling model";
}

std::vector<TModelRow> ModelRows(const TModelFits& Fits)
{
    std::vector<TModelRow> Rows;
    for (const TModelKind Kind : Kinds) {
        TModelRow Row;
        Row.Name = CapitalSentence(ModelName(Kind));
        Row.Name.pop_back(); // the sentence's full stop
        Row.Fitted = Fitted(Fits, Kind);
        if (Row.Fitted) {
            std::size_t Worst = 0;
            const std::vector<TFittedRating>& Ratings = RatingsOf(Fits, Kind, Worst);
            Row.Figures = FiguresOf(Fits, Kind);
            Row.Worst = ThroughEach(Fits, Kind) ? "through each rating" : WorstText(Ratings, Worst);
        } else {
            Row.Figures = ProblemOf(Fits, Kind);
        }
        Rows.push_back(Row);
    }
    return Rows;
}

// Twenty currents a decade from the largest rating's current down to a
// hundredth of the smallest's, each rating's current among them at both
// ends of the range.
TParting Parting(const TModelFits& Fits, TModelKind Model)
{
    TParting Result;
    const long double High = std::log10(Fits.HighestCurrent), Low = std::log10(Fits.LowestCurrent) - 2;
    const int Steps = std::max(1, static_cast<int>(std::ceil((High - Low) * 20)));
    bool Below = false;
    for (int Step = 0; Step <= Steps; ++Step) {
        const long double Current = Step == Steps ? Fits.LowestCurrent / 100 : std::pow(10.0L, High - (High - Low) * Step / Steps);
        const bool Within = Current >= Fits.LowestCurrent * (1 - 1e-12L);
        // A runtime beyond range (an extreme n far below the ratings) is a
        // point not compared, never a failed report.
        long double Ratio = 0;
        try {
            Ratio = ModelCapacityAtCurrent(Fits, TModelKind::Peukert, Current)
                  / ModelCapacityAtCurrent(Fits, Model, Current);
        } catch (const TFailure&) {
            continue;
        }
        const long double Percent = std::fabs(Ratio - 1) * 100;
        if (Within) {
            Result.WithinPercent = std::max(Result.WithinPercent, Percent);
        } else if (!Below && Percent > PartingPercent) {
            Below = true;
            Result.BelowFrom = Current;
        }
        Result.LowestRatio = Ratio;
        Result.LowestCurrent = Current;
    }
    // The smallest rating's own current, which the grid may step over.
    const long double AtLowest = ModelCapacityAtCurrent(Fits, TModelKind::Peukert, Fits.LowestCurrent)
                               / ModelCapacityAtCurrent(Fits, Model, Fits.LowestCurrent);
    Result.WithinPercent = std::max(Result.WithinPercent, std::fabs(AtLowest - 1) * 100);
    return Result;
}

std::vector<std::string> PartingNotes(const TModelFits& Fits)
{
    std::vector<std::string> Notes;
    if (!Fits.Peukert)
        return Notes;
    for (const TModelKind Kind : {TModelKind::Kinetic, TModelKind::Ceiling}) {
        if (!Fitted(Fits, Kind))
            continue;
        const TParting P = Parting(Fits, Kind);
        const std::string Both = "Peukert's law and " + ModelName(Kind);
        if (P.WithinPercent > PartingPercent)
            Notes.push_back(Both + " part by up to " + PercentText(P.WithinPercent, 1) + " within the ratings' currents ("
                            + CoveredText(Fits) + ")");
        if (P.BelowFrom)
            Notes.push_back("below the ratings' currents " + Both + " part by more than " + PercentText(PartingPercent, 0)
                            + " from " + Amperes(*P.BelowFrom) + " down: at " + Amperes(P.LowestCurrent)
                            + ", extrapolated, the law gives " + QuantityText(P.LowestRatio, 2)
                            + " times the model's capacity");
        if (P.WithinPercent <= PartingPercent && !P.BelowFrom)
            Notes.push_back(Both + " agree within " + PercentText(PartingPercent, 0) + " from " + Amperes(P.LowestCurrent)
                            + " to " + Amperes(Fits.HighestCurrent));
    }
    return Notes;
}

std::string ModelsReport(const TModelFits& Fits, std::optional<long double> Load, bool Explain,
                         std::string_view Material)
{
    std::string Lines = "Models fitted to " + std::string(Material) + " (currents " + CoveredText(Fits) + "):\n";
    for (const TModelKind Kind : Kinds) {
        std::string Name = CapitalSentence(ModelName(Kind));
        Name.pop_back();
        if (!Fitted(Fits, Kind)) {
            Lines += "  " + Name + ": not fitted, " + Sentence(SmallFirst(ProblemOf(Fits, Kind))) + "\n";
            continue;
        }
        std::size_t Worst = 0;
        const std::vector<TFittedRating>& Ratings = RatingsOf(Fits, Kind, Worst);
        Lines += "  " + Name + ": " + FiguresOf(Fits, Kind) + "; "
               + (ThroughEach(Fits, Kind) ? "through each rating" : "worst rating " + WorstText(Ratings, Worst)) + "\n";
    }
    if (Explain) {
        Lines += "How each is fitted:\n";
        for (const TModelKind Kind : Kinds)
            if (Fitted(Fits, Kind))
                Lines += MethodLine(Fits, Kind);
        // Every rating's residual under each model, in the order given.
        const std::vector<TFittedRating>* Any = nullptr;
        std::size_t Unused = 0;
        for (const TModelKind Kind : Kinds)
            if (Fitted(Fits, Kind) && !Any)
                Any = &RatingsOf(Fits, Kind, Unused);
        if (Any) {
            Lines += "Residuals (C / fitted - 1):\n";
            for (std::size_t I = 0; I < Any->size(); ++I) {
                Lines += "  " + GivenText((*Any)[I].Hours) + " h, " + GivenText((*Any)[I].Capacity) + " Ah:";
                const char* Separator = " ";
                for (const TModelKind Kind : Kinds) {
                    if (!Fitted(Fits, Kind))
                        continue;
                    std::string Name = ModelName(Kind);
                    Name = Kind == TModelKind::Peukert ? "Peukert" : Name.substr(4, Name.find(' ', 4) - 4);
                    Lines += Separator + Name + " " + SignedPercentText(RatingsOf(Fits, Kind, Unused)[I].ResidualPercent, 1);
                    Separator = ", ";
                }
                Lines += "\n";
            }
        }
    }
    if (Load) {
        std::string Line = "Runtime at " + Amperes(*Load) + ":";
        std::optional<long double> PeukertHours;
        const char* Separator = " ";
        for (const TModelKind Kind : Kinds) {
            if (!Fitted(Fits, Kind))
                continue;
            long double Hours = 0;
            try {
                Hours = ModelRuntime(Fits, Kind, *Load);
            } catch (const TFailure& Failure) {
                Line += Separator + ModelName(Kind) + " " + SmallFirst(Failure.what());
                Separator = ", ";
                continue;
            }
            Line += Separator + ModelName(Kind) + " " + FigureText(Hours, "h");
            if (Kind == TModelKind::Peukert)
                PeukertHours = Hours;
            else if (PeukertHours)
                Line += " (" + SignedPercentText((Hours / *PeukertHours - 1) * 100, 1) + ")";
            Separator = ", ";
        }
        Lines += Line + "\n";
        const bool Outside = *Load < Fits.LowestCurrent * (1 - 1e-12L) || *Load > Fits.HighestCurrent * (1 + 1e-12L);
        if (Outside)
            Lines += "Note: " + Amperes(*Load) + " lies outside the ratings' currents (" + CoveredText(Fits)
                   + "): every runtime at it is extrapolated.\n";
    }
    for (const std::string& Note : PartingNotes(Fits))
        Lines += "Note: " + CapitalSentence(Note) + "\n";
    return Lines;
}

} // namespace Voltmere
