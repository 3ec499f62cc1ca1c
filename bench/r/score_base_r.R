# The same as score_data_table.R with base R only: read.csv, the figures of figures.R, write.csv.
#   Rscript score_base_r.R INPUT OUTPUT
args <- commandArgs(trailingOnly = TRUE)
source(file.path(dirname(sub("--file=", "", grep("--file=", commandArgs(), value = TRUE))), "figures.R"))
d <- read.csv(args[1], check.names = FALSE, stringsAsFactors = FALSE)
d <- cbind(d, as.data.frame(figures(d$retrospective, d$prospective), stringsAsFactors = FALSE))
write.csv(d, args[2], row.names = FALSE)
