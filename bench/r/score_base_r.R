# The same as score_data_table.R with base R only: read.csv, the same figures, write.csv.
#   Rscript score_base_r.R INPUT OUTPUT
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1], check.names = FALSE, stringsAsFactors = FALSE)
reflected <- function(x, p, a, b) 50 - (a * exp(p * log(x)) - b - 50)
tR <- reflected(d$retrospective, 0.3678, 32.072869559639500946, 39.675743288752044646)
tP <- reflected(d$prospective, 0.5802, 10.612331529236973363, 7.309773957338427254)
tS <- reflected(d$retrospective + d$prospective, 0.5855, 7.4793196810818087985, 9.88466889051771851)
estR <- (tR - 50) * 0.83 + 50
estP <- (tP - 50) * 0.87 + 50
estS <- (tS - 50) * 0.92 + 50
zd <- abs(round(estR) - round(estP)) / 4.642
tt <- abs(round(tR) - round(tP)) / 6.298370760760278
d$t_retrospective <- round(tR); d$lower_retrospective <- round(estR - 6.70712)
d$upper_retrospective <- round(estR + 6.70712)
d$t_prospective <- round(tP); d$lower_prospective <- round(estP - 6.14852)
d$upper_prospective <- round(estP + 6.14852)
d$t_total <- round(tS); d$lower_total <- round(estS - 5.09992); d$upper_total <- round(estS + 5.09992)
d$p_two_tailed <- sprintf("%.5f", (1 - pnorm(zd)) * 2); d$p_one_tailed <- sprintf("%.5f", 1 - pnorm(zd))
d$abnormal_absolute_percent <- sprintf("%.4f", 100 * (1 - pt(tt, 569)) * 2)
d$abnormal_directional_percent <- sprintf("%.4f", 100 * (1 - pt(tt, 569)))
d$error <- ""
write.csv(d, args[2], row.names = FALSE)
