# The batch scorer's figures from two vectors of raw sums, as columns (a list), the same
# transforms and roundings as the engine, pnorm and pt. For timing against zalk-score only.
figures <- function(retrospective, prospective) {
  reflected <- function(x, p, a, b) 50 - (a * exp(p * log(x)) - b - 50)
  tR <- reflected(retrospective, 0.3678, 32.072869559639500946, 39.675743288752044646)
  tP <- reflected(prospective, 0.5802, 10.612331529236973363, 7.309773957338427254)
  tS <- reflected(retrospective + prospective, 0.5855, 7.4793196810818087985, 9.88466889051771851)
  estR <- (tR - 50) * 0.83 + 50
  estP <- (tP - 50) * 0.87 + 50
  estS <- (tS - 50) * 0.92 + 50
  zd <- abs(round(estR) - round(estP)) / 4.642
  tt <- abs(round(tR) - round(tP)) / 6.298370760760278
  list(t_retrospective = round(tR), lower_retrospective = round(estR - 6.70712),
       upper_retrospective = round(estR + 6.70712),
       t_prospective = round(tP), lower_prospective = round(estP - 6.14852),
       upper_prospective = round(estP + 6.14852),
       t_total = round(tS), lower_total = round(estS - 5.09992), upper_total = round(estS + 5.09992),
       p_two_tailed = sprintf("%.5f", (1 - pnorm(zd)) * 2), p_one_tailed = sprintf("%.5f", 1 - pnorm(zd)),
       abnormal_absolute_percent = sprintf("%.4f", 100 * (1 - pt(tt, 569)) * 2),
       abnormal_directional_percent = sprintf("%.4f", 100 * (1 - pt(tt, 569))), error = "")
}
